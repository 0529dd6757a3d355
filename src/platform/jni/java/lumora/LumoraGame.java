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

    /**
     * Plays as {@link #playLevel} does, then answers the snapshot of the settled board in place of
     * the report: a JSON document of everything the rest of the game depends on (the cells, the
     * level's live state, the score and counts, the moves left, the timers, the random sources, the
     * bridge's counters and the stored settings). A host keeps the last one when the phone suspends
     * the app, and hands it to {@link #resume} after the app was killed.
     *
     * @param hostClass as for {@link #playLevel}
     * @param seed as for {@link #playLevel}
     * @param moves as for {@link #playLevel}
     * @return the snapshot document
     * @throws IllegalArgumentException as for {@link #playLevel}
     * @throws IllegalStateException when the level cannot be played or the game cannot be saved now
     *     (it is over); the text names why
     */
    public static native String snapshot(String hostClass, long seed, int[] moves);

    /**
     * Goes on with a game from a snapshot that {@link #snapshot} answered, in a fresh game: the
     * bridge is built over the host again (it asks the same construction questions; the level is the
     * snapshot's and is not asked for), then the drags are played as {@link #playLevel} plays them.
     * The same later drags give the same report as the uninterrupted game would.
     *
     * @param hostClass as for {@link #playLevel}
     * @param snapshot the snapshot document
     * @param moves the drags after the snapshot, as for {@link #playLevel}
     * @return the report, as {@link #playLevel} answers it
     * @throws IllegalArgumentException for a snapshot that cannot be restored (its text names the
     *     field), a bad host class name, moves not in fours or a move off the board
     * @throws IllegalStateException when the snapshot's level no longer reads
     */
    public static native String resume(String hostClass, String snapshot, int[] moves);
}
