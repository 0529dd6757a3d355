package lumora;

/**
 * The game, as a Java host embeds it. Loading this class loads the native library "lumora"
 * (liblumora.so on the library path).
 *
 * <p>While the game plays it calls the host back, on the calling thread, through the host class:
 * a class whose public static field {@code instance} holds the object that answers the host
 * methods, by name, with int and float arguments and int, boolean or String results.
 */
public final class LumoraGame {
    static {
        System.loadLibrary("lumora");
    }

    private LumoraGame() {}

    /**
     * Plays one level headless, without a window, seeded, under the game's host bridge: the bridge
     * is built over the host (its questions: the level number, currencies, extra-move price and
     * currency, language, event name and power-up counts), the level is the one the host gives from
     * {@code getLevelFileContents()} (an empty or null text plays the built-in level numbered by
     * {@code getLevel()}), then the scripted drags are played, each followed by letting the board
     * come to rest; the first accepted drag calls {@code consumeSelectedBoosters()} then
     * {@code consumeLife(float)}, once.
     *
     * @param hostClass the fully qualified name of the host class; null or empty for the one
     *     named by the environment variable LUMORA_HOST_CLASS
     * @param seed the seed of the game's random source: the same seed and moves play the same game
     * @param moves the drags as fours of numbers: fromX, fromY, toX, toY (x the column, y the row,
     *     0,0 at the top left); null for none
     * @return a JSON report: {"accepted":[one boolean per drag],"settled":boolean,"score":number,
     *     "hash":"hex digest of the board at the end"}
     * @throws IllegalArgumentException for a bad host class name, moves not in fours or a move off
     *     the board
     * @throws IllegalStateException when the level cannot be played (its text names why)
     */
    public static native String playLevel(String hostClass, long seed, int[] moves);
}
