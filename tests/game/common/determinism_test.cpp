// A seeded game is the same game every time: each built-in level is played from its own seed with
// drags chosen by a second seeded source, and the board's state hash after every accepted move is
// compared with the hashes recorded from this build. A change that alters what a seeded game does
// fails here first, naming the level and the move.

#include "engine/resources.h"
#include "game/common/board_fixture.h"
#include "game/common/matching/combo_detector.h"
#include "game/common/tiles/tile.h"
#include "game/scenes/board_state_hash.h"

#include <map>
#include <sstream>

namespace Lumora::Testing {
namespace {

// What one game yields: a hash per accepted move, plus counters that show whether the game reached
// cascades, special candies and combos. The settle counter counts boards holding at least one
// special candy, not the candies themselves.
struct Played {
    std::vector<std::uint64_t> hashes;
    int longestCascade = 0;
    int settlesWithSpecialCandies = 0;
    int combos = 0;
};

class DeterminismTest : public BoardFixture {
protected:
    // Plays one level until the wanted number of swaps is accepted or the tries run out. The seed
    // comes first, then the level and the start of play, so random draws made while loading
    // already come from the seeded source. Repeated calls reuse the fixture's board, so a game's
    // hashes must not depend on the one before it.
    Played Play(int level, std::uint64_t seed, int acceptedMoves) {
        Played played;
        // Scoped to this call, because the handler writes to the local result by reference. It
        // keeps the highest count reported, so reports of 1, 3 and 2 leave 3.
        const Engine::ScopedSubscription cascades(Common::GameBoard::CascadeMatchEvent, [&played](int count) {
            played.longestCascade = std::max(played.longestCascade, count);
        });
        Engine::Random::SeedGame(seed);
        const auto text = Engine::Resources::LoadText("Levels/" + std::to_string(level));
        board->LoadLevel(*text);
        StartPlay();
        // A generator of its own, so choosing a drag takes no draw from the game's source. Seed
        // 101 gives 101 * 7919 + 17 = 799836. Changing the formula changes the drags and so
        // invalidates the recorded hashes.
        Engine::Random drags(seed * 7919 + 17);
        // Refused drags use up a try without adding a hash. The cap, 60 tries for 15 moves, keeps
        // a board that refuses everything from looping forever; the list then comes back short and
        // differs from a recorded list of 15.
        for (int tries = 0;
             static_cast<int>(played.hashes.size()) < acceptedMoves && tries < 4 * acceptedMoves; ++tries) {
            const int before = board->StartedSwapCount();
            const auto [from, to] = ChooseDrag(drags);
            // Has to be asked before the drag, while both tiles still stand in their cells. The
            // answer is counted only once the swap turns out to be accepted.
            const bool combo = board->comboDetector->GetCombo(TileAt(to.first, to.second),
                                                              TileAt(from.first, from.second)) != nullptr;
            Drag(from.first, from.second, to.first, to.second);
            // The board must be at rest before it is hashed, so that the hash covers the finished
            // result of the move, cascades included, and not a frame in the middle of a fall.
            EXPECT_TRUE(Settle());
            // An unchanged swap count means the board refused the drag. The try is spent, and the
            // next one draws new values.
            if (board->StartedSwapCount() == before) {
                continue;
            }
            played.combos += combo ? 1 : 0;
            played.hashes.push_back(Game::Scenes::BoardStateHash(*board));
            // Stops at the first striped, wrapped or colour bomb tile, so a board adds at most one
            // however many it holds. Cells without a tile are skipped.
            for (int i = 0; i < board->Width() * board->Height(); ++i) {
                const Common::Tile* tile = board->TileComponentAtIndex(i);
                if (tile != nullptr && (tile->Kind() == Common::TileKind::StripedCandy ||
                                        tile->Kind() == Common::TileKind::WrappedCandy ||
                                        tile->Kind() == Common::TileKind::ColorBomb)) {
                    ++played.settlesWithSpecialCandies;
                    break;
                }
            }
        }
        return played;
    }

    // Mostly a possible swap, now and then any neighbouring pair, so refused drags (and combos) are part
    // of the game.
    static std::pair<std::pair<int, int>, std::pair<int, int>> ChooseDrag(const Common::GameBoard& board,
                                                                          Engine::Random& random) {
        // The upper bound of the range is exclusive, so the draw is 0 to 4 and only 0 leads to the
        // arbitrary pair. With no possible swap the draw is not made at all, because the emptiness
        // check comes first; reordering the two would shift every later value and change the
        // recorded games.
        if (!board.possibleSwaps.empty() && random.Range(0, 5) != 0) {
            const auto& swap = board.possibleSwaps[static_cast<std::size_t>(
                random.Range(0, static_cast<int>(board.possibleSwaps.size())))];
            const auto* a = swap.tileA->GetComponent<Common::Tile>();
            const auto* b = swap.tileB->GetComponent<Common::Tile>();
            return {{a->x, a->y}, {b->x, b->y}};
        }
        // The pair is always horizontal, and x stops one column early so that x + 1 stays on the
        // board: at width 7, x is 0 to 5 and the neighbour at most 6. The column is drawn before
        // the row, an order the recorded games depend on.
        const int x = random.Range(0, board.Width() - 1);
        const int y = random.Range(0, board.Height());
        return {{x, y}, {x + 1, y}};
    }
    std::pair<std::pair<int, int>, std::pair<int, int>> ChooseDrag(Engine::Random& random) const {
        return ChooseDrag(*board, random);
    }
};

// Formats hashes the way the table below writes them, so 1 and 2 become "1u, 2u". The failure
// message adds the braces; an empty list gives empty text.
std::string AsInitializer(const std::vector<std::uint64_t>& hashes) {
    std::ostringstream out;
    for (std::size_t i = 0; i < hashes.size(); ++i) {
        out << (i == 0 ? "" : ", ") << hashes[i] << "u";
    }
    return out.str();
}

// The input and expected result of one game. The hashes are compared as a whole list, so their
// number must equal the accepted moves asked of Play.
struct Scenario {
    int level;
    std::uint64_t seed;
    std::vector<std::uint64_t> hashes;
};

// Recorded from this build. Each level has its own seed; 15 accepted moves each.
const std::vector<Scenario>& Recorded() {
    // Built on the first call and kept, so references into it stay valid across tests. Two tests
    // pick entries by position, [5] for level 6 and [1] for level 2; inserting or reordering
    // entries changes which games they play.
    static const std::vector<Scenario> scenarios{
        {1,
         101,
         {10789334135847918070u, 6126405476353261595u, 6622338754746751326u, 3919204354959057113u,
          16164445739280122199u, 1964485326932295074u, 13348592246303225306u, 14229598701657489366u,
          1358220504215240472u, 10428873460051509370u, 9499940428744665409u, 12178812359303132182u,
          15563160770668558135u, 12961172814433654921u, 8654863237445034099u}},
        {2,
         202,
         {3898751266443590892u, 9969134504242853872u, 12919136875609646164u, 4471662483008487522u,
          12747999721464941476u, 7164137475385704310u, 17537584383955829187u, 7631256751361417222u,
          2247508438666203937u, 11655287997946886273u, 14453538498233201229u, 11579392765911735594u,
          13566051232373996879u, 18290480067810910551u, 13235981460204411643u}},
        {3,
         303,
         {2019118437429646827u, 1246763467684207372u, 6095593237280067344u, 15561438302736935841u,
          13425536987340980624u, 5892225466145860337u, 6166526644225630031u, 960984768822271072u,
          15389567166780623005u, 6031385296553213794u, 10134550819524609322u, 11961975361129254627u,
          6950988334010209062u, 8947295680660090223u, 9642741664619351904u}},
        {4,
         404,
         {7922027481919199642u, 4585728986345259369u, 2999082993434286821u, 10493205488418280233u,
          15251767637557483604u, 12119354090417692339u, 9609717235781754643u, 10494194662216061922u,
          12852682733103992396u, 4346233107346769241u, 5599756697565058599u, 17095894697229190236u,
          5587384244259782209u, 2591013885831704055u, 7104834419985326771u}},
        {5,
         505,
         {1860613290446686002u, 1968774721436453169u, 11649691870132843904u, 11992537352619571472u,
          18394190597384386906u, 16055713899771550066u, 11029037145664381281u, 9811306271782372558u,
          10118529361757320337u, 8644025082859126000u, 17178593001547506289u, 197111927862604332u,
          9481785753446643651u, 5012611155372234199u, 11047554860608230958u}},
        // The blocker levels: sand grows in level 10's game, water spreads in level 12's. Level 6's
        // tenth move is a combo.
        {6,
         606,
         {5958432593445777284u, 16841104608721964930u, 11138536962177421736u, 6717241490182871275u,
          15263376838842537761u, 2185969642546829160u, 620055423903493023u, 5935578503830018160u,
          3223995795058359652u, 3146799756125235921u, 15899725598732225664u, 15978068257215355457u,
          600667160524235150u, 4531039829600628690u, 9896989902482445874u}},
        {7,
         707,
         {16182152951370595479u, 15450233695134254161u, 6618521923130025263u, 168827858446297365u,
          843394558259220873u, 11852041790864600598u, 1986820385645129024u, 7076157598129070083u,
          7814766427485848411u, 6395577006190490040u, 17524052132776946532u, 1598030229013099513u,
          17073021972956254318u, 4070259529970208015u, 16001594589531489820u}},
        {8,
         808,
         {2208506140169440817u, 8202716797996253480u, 12170514760697076634u, 16012718662189347222u,
          15539725912475037036u, 17990636438811537723u, 4716366088636919653u, 12528099347246236990u,
          4190952036362205956u, 15042774461058469690u, 516991663795035171u, 3840690678977342155u,
          15839481638155791523u, 1243317146985487222u, 2383328950346024641u}},
        {9,
         909,
         {13855764903716026278u, 12902827842932591622u, 13198957454277148072u, 14190490916792082356u,
          6404119651258192129u, 6435770082012021332u, 4594397019036239773u, 11394120970659051863u,
          12104925045892015744u, 4221973304961035528u, 16466658121668060888u, 17255066300150674223u,
          2397335239537853273u, 8540585763516947380u, 2854654481473342460u}},
        {10,
         1010,
         {9060975198442769205u, 12928949913300290164u, 5470443116955226006u, 5425344251036230755u,
          178927323791440732u, 6241219330230224650u, 583693007091171050u, 14169592818084878241u,
          7125716204032689128u, 17355084375898034243u, 323276552072168009u, 8377302468829553000u,
          6664454612937890890u, 1766657682286756550u, 10354060043696317742u}},
        {11,
         1111,
         {5362837054876455314u, 4158269308966661921u, 14664390436526981739u, 17726967291878228840u,
          5566320397614904106u, 5285366772662054536u, 5322954594971206003u, 17815553332813869880u,
          5352471231828635367u, 6980937556731819533u, 20443745179279816u, 9218748181104185418u,
          6390072488294569095u, 11635983957081262699u, 3393935199234679320u}},
        {12,
         1213,
         {1209183825973707118u, 7231988688679011553u, 388614351101369737u, 14435462357102731415u,
          8953931526015200347u, 3659871918787174857u, 11450845077429971730u, 6044750665344045878u,
          7369564670291757745u, 5189214499436813317u, 13713066497763347610u, 5459778909988302568u,
          13771020188165351673u, 16841292771761917124u, 12348969025153373962u}},
        // The levels laid out for the power-ups and the end-of-level award, here played by swaps alone.
        {13,
         1313,
         {6737158883279808789u, 11048661295395125645u, 14832006973916071146u, 15455829195726257734u,
          13327085400884693814u, 10809605753666238064u, 9397992107399208092u, 13701606810859013555u,
          5831533297855319687u, 14393126031229829195u, 17277260320511399676u, 2680095964887188925u,
          17401659106160985667u, 15407721292132671179u, 7831143032238514667u}},
        {14,
         1414,
         {8769715288574306620u, 11310064905879939223u, 8166000906830812155u, 15257197427873664996u,
          12223676707891339178u, 4393569075208796564u, 9601331948926596860u, 14475527043602866105u,
          16314098150930443791u, 4516702016238841930u, 6911290018990740950u, 15420994453019386966u,
          6186265271988410206u, 850101592835596332u, 17854994224258555938u}},
        {15,
         1515,
         {15688238825981503781u, 926297346129544743u, 7081986952660326578u, 9393430225982332601u,
          4464268280360626895u, 13007096531139471712u, 13631684313129048967u, 9158532248585127447u,
          11427513726778746761u, 13340643667168725928u, 15900379347584586550u, 13122852237077604765u,
          7892536610248845305u, 7862884994111918594u, 14473145958893380395u}},
    };
    return scenarios;
}

// Plays all the scenarios one after another on the same fixture and gathers the counters over the
// whole run, so a rule need only turn up in one of the games. A mismatch does not stop the loop:
// the remaining levels are still played, and each differing one prints its own hashes.
TEST_F(DeterminismTest, EachSeededLevelPlaysTheRecordedGame) {
    int longestCascade = 0;
    int settlesWithSpecials = 0;
    int combos = 0;
    for (const Scenario& scenario : Recorded()) {
        const Played played = Play(scenario.level, scenario.seed, 15);
        EXPECT_EQ(played.hashes, scenario.hashes)
            << "level " << scenario.level << " played: {" << AsInitializer(played.hashes) << "}";
        longestCascade = std::max(longestCascade, played.longestCascade);
        settlesWithSpecials += played.settlesWithSpecialCandies;
        combos += played.combos;
    }
    // The scenario is worth its hashes only if it reaches the rules most likely to drift.
    EXPECT_GE(longestCascade, 2) << "no cascade in the recorded games";
    EXPECT_GT(settlesWithSpecials, 0) << "no special candy in the recorded games";
    EXPECT_GT(combos, 0) << "no combo in the recorded games";
    // Searched once after the loop, so it does not matter which level made the sound.
    const std::vector<std::string> sounds = SoundsPlayed();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "SandExpand"), sounds.end()) << "no sand grew";
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "WaterExpand"), sounds.end()) << "no water spread";
}

// Fast-forward jumps over the frames in which nothing is due; the games must not notice.
TEST_F(DeterminismTest, EachSeededLevelPlaysTheRecordedGameWithFastForward) {
    // Set before the first game so that every scenario runs with it. The expected hashes are the
    // same ones the frame-by-frame test uses.
    session->SetFastForward(true);
    for (const Scenario& scenario : Recorded()) {
        const Played played = Play(scenario.level, scenario.seed, 15);
        EXPECT_EQ(played.hashes, scenario.hashes)
            << "level " << scenario.level << " played: {" << AsInitializer(played.hashes) << "}";
    }
    // Skipped frames still count on the clock, so this asks for more than half of the total: with
    // 1000 frames, at least 501 skipped.
    EXPECT_GT(runtime->skippedFrames(), runtime->clock().Frame() / 2) << "fast-forward skipped little";
}

// The same frames pass, and every sound plays in the same frame, with and without fast-forward.
TEST_F(DeterminismTest, FastForwardKeepsTheTimeOfEverySound) {
    // Position 5 is level 6 with seed 606, a game that includes a combo.
    const Scenario& scenario = Recorded()[5];
    // Copies the name and time of each sound out of the audio log. It reads the fixture's member
    // at the moment of the call, so the same lambda serves both runs.
    const auto timeline = [&] {
        std::vector<std::pair<std::string, double>> sounds;
        for (const auto& sound : audio->played()) {
            sounds.emplace_back(sound.name, sound.time);
        }
        return sounds;
    };
    Play(scenario.level, scenario.seed, 15);
    const std::uint64_t frames = runtime->clock().Frame();
    const auto sounds = timeline();
    // Proves that the reference run was played frame by frame; otherwise the comparison below
    // would set fast-forward against itself.
    ASSERT_EQ(runtime->skippedFrames(), 0u);

    // Rebuilds the fixture so that the second run starts with its own clock, skip count and sound
    // log. The frame count and timeline of the first run are copied beforehand for that reason.
    // The test framework's closing TearDown then pairs with this second SetUp.
    TearDown();
    SetUp();
    session->SetFastForward(true);
    Play(scenario.level, scenario.seed, 15);
    EXPECT_GT(runtime->skippedFrames(), 0u);
    EXPECT_EQ(runtime->clock().Frame(), frames);
    // Names, order and times must all match, and the times are compared exactly, with no
    // tolerance.
    EXPECT_EQ(timeline(), sounds);
}

// Compares two games in one fixture with each other and not with the record, so it still tells
// whether a restart leaves anything behind when the recorded hashes are out of date.
TEST_F(DeterminismTest, APlayedGameReplaysTheSameAfterARestart) {
    const Scenario& scenario = Recorded()[1];
    const Played first = Play(scenario.level, scenario.seed, 15);
    const Played again = Play(scenario.level, scenario.seed, 15);
    EXPECT_EQ(first.hashes, again.hashes);
}

} // namespace
} // namespace Lumora::Testing
