package lumora.test;

import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import lumora.LumoraGame;

/**
 * Embeds the game as a Java host does: loads liblumora through lumora.LumoraGame, plays one level
 * whose text it gives from getLevelFileContents and checks the calls the game made back into it:
 * the host bridge's construction, the level, the chosen boosters, then the first accepted swap's
 * consume calls, once.
 * Arguments: the level file, then the host class name the environment variable LUMORA_HOST_CLASS
 * is expected to hold. Exits 1 naming the first check that failed.
 */
public final class EmbeddingHost extends RecordingHost {
    private final String levelText;

    private EmbeddingHost(String levelText) {
        super(2);
        this.levelText = levelText;
    }

    @Override
    public String getLevelFileContents() {
        record("getLevelFileContents()");
        return levelText;
    }

    private static void check(boolean condition, String what) {
        if (!condition) {
            System.err.println("EmbeddingHost: " + what);
            System.exit(1);
        }
    }

    // What the game's host bridge asks as it is built, in its order.
    private static final List<String> CONSTRUCTION = List.of(
            "getLevel()", "getSoftCurrency()", "getHardCurrency()", "getOutOfMovesPrice()",
            "getOutOfMovesCurrency()", "getLanguage()", "getLocalizedEventName()",
            "getLevel()", "getSoftCurrency()", "getHardCurrency()",
            "getShovelPowerUpCount()", "getRakePowerUpCount()", "getGlovesPowerUpCount()");

    private static void expectCalls(List<String> expected, String when) {
        List<String> seen = Arrays.asList(takeCalls());
        check(seen.equals(expected), when + ": expected the calls " + expected + ", the host saw " + seen);
    }

    // The construction's calls, the question for the level, then the consume calls of the first
    // accepted swap (the seconds of "consumeLife" are the game's own, so only their form is checked).
    private static List<String> expectGameCalls(boolean played, String when) {
        List<String> seen = Arrays.asList(takeCalls());
        List<String> expected = new ArrayList<>(CONSTRUCTION);
        expected.add("getLevelFileContents()");
        // The start of play asks which boosters were chosen, in this order.
        expected.add("isFireworkBoosterSelected()");
        expected.add("isBombBoosterSelected()");
        expected.add("isCrystalBallBoosterSelected()");
        if (played) {
            expected.add("consumeSelectedBoosters()");
            if (seen.size() == expected.size() + 1 && seen.get(expected.size()).matches("consumeLife\\(float [0-9.]+\\)")) {
                expected.add(seen.get(expected.size()));
            } else {
                expected.add("consumeLife(float SECONDS)");
            }
        }
        check(seen.equals(expected), when + ": expected the calls " + expected + ", the host saw " + seen);
        return seen;
    }

    private static void expectRefused(Runnable play, String what) {
        try {
            play.run();
        } catch (IllegalArgumentException refused) {
            check(refused.getMessage() != null && !refused.getMessage().isEmpty(), what + " is refused with a message");
            return;
        }
        check(false, what + " is refused");
    }

    public static void main(String[] args) throws Exception {
        check(args.length == 1, "one argument: the level file");
        String levelText = new String(Files.readAllBytes(Paths.get(args[0])), StandardCharsets.UTF_8);
        instance = new EmbeddingHost(levelText);
        takeCalls();

        // Up to the first move the host hears the bridge being built and the question for the level.
        String still = LumoraGame.playLevel(EmbeddingHost.class.getName(), 7L, new int[0]);
        check(still.contains("\"accepted\":[]"), "no moves, none accepted: " + still);
        expectGameCalls(false, "a level started without a move");

        // Two accepted drags, then one to a tile's neighbour that makes no line: only the first
        // accepted swap consumes the boosters and a life. The second is made on the board the chosen
        // boosters (a firework and a crystal ball) and the first move left.
        int[] moves = {4, 1, 4, 2, 7, 4, 7, 5, 0, 0, 0, 1};
        String report = LumoraGame.playLevel(EmbeddingHost.class.getName(), 7L, moves);
        check(report.contains("\"accepted\":[true,true,false]"), "two drags accepted, the third not: " + report);
        check(report.contains("\"settled\":true"), "the board comes to rest: " + report);
        List<String> played = expectGameCalls(true, "a level played");

        // The same seed and moves play the same game; null names the host by the environment.
        String again = LumoraGame.playLevel(null, 7L, moves);
        check(again.equals(report), "the same seed and moves give the same game: " + report + " then " + again);
        expectCalls(played, "the level played again");

        // Suspended after the first two drags and killed: the game resumed from the snapshot the host
        // kept plays the last drag as the uninterrupted game did, and asks only the construction again.
        String snapshot = LumoraGame.snapshot(EmbeddingHost.class.getName(), 7L, new int[] {4, 1, 4, 2, 7, 4, 7, 5});
        check(snapshot.contains("\"format\":\"lumora-snapshot\""), "a snapshot document: " + snapshot);
        takeCalls();
        String resumed = LumoraGame.resume(EmbeddingHost.class.getName(), snapshot, new int[] {0, 0, 0, 1});
        check(resumed.contains("\"accepted\":[false]"), "the resumed game refuses the third drag: " + resumed);
        String hash = report.substring(report.indexOf("\"hash\""));
        check(resumed.contains(hash), "the resumed game ends as the uninterrupted one: " + report + " then " + resumed);
        expectCalls(CONSTRUCTION, "a game resumed");
        expectRefused(() -> LumoraGame.resume(EmbeddingHost.class.getName(), "{\"format\":\"lumora-snapshot\"}", null),
                "a snapshot that cannot be restored");
        takeCalls();

        expectRefused(() -> LumoraGame.playLevel("not a class name", 7L, moves), "a host class name with spaces");
        expectRefused(() -> LumoraGame.playLevel(EmbeddingHost.class.getName(), 7L, new int[] {1, 2, 3}),
                "moves not in fours");
        expectRefused(() -> LumoraGame.playLevel(EmbeddingHost.class.getName(), 7L, new int[] {40, 1, 40, 2}),
                "a move off the board");
        takeCalls();

        // A host class that is not there fails every call: the built-in level is played instead.
        String builtIn = LumoraGame.playLevel("lumora.test.NoSuchHost", 7L, null);
        check(builtIn.contains("\"accepted\":[]"), "no moves, none accepted: " + builtIn);
        expectCalls(List.of(), "a host that cannot be reached");

        System.out.println("EmbeddingHost: every check passed");
    }
}
