package lumora.test;

/** Hosts that cannot be reached as the game expects, one way each. */
public final class BrokenHosts {
    private BrokenHosts() {}

    /** The activity is not there yet. */
    public static final class NullInstance {
        public static Object instance = null;
    }

    /** No public static field "instance" at all. */
    public static final class NoInstance {
        static Object instance = new NoInstance();
    }

    /** An exception whose own description fails: the game still names it by its class. */
    public static final class UndescribableException extends RuntimeException {
        private static final long serialVersionUID = 1L;

        @Override
        public String toString() {
            throw new UnsupportedOperationException("no description");
        }
    }

    /** Answers with the wrong types and throws what cannot be described. */
    public static final class WrongAnswers {
        public static WrongAnswers instance = new WrongAnswers();

        public String getLevel() {
            return "seven";
        }

        public int getLevelFileContents() {
            throw new UndescribableException();
        }
    }
}
