/*
 * Feeds fixture JSON through the configuration store into the record lists, then checks which
 * records survive, which defaults replace bad fields and which log lines appear. The reader parses
 * a file and caches the document by path, the store hands the document out, and the lists build
 * their entries from it. The target list is also given the pages of the mode table, which decide
 * the page groups that exist. Target tests share a fixture that counts completion notices, because
 * finishing a page is visible outside the list only through that post.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

#include "Entity/AniList.h"
#include "Entity/ConfigDataCenter.h"
#include "Entity/ItemList.h"
#include "Entity/JsonReader.h"
#include "Entity/ModeList.h"
#include "Entity/MonsterList.h"
#include "Entity/RoleList.h"
#include "Entity/TuAnList.h"
#include "Entity/YanseList.h"
#include "GUI/MessageText.h"
#include "support/InProcess.h"

namespace {

using testsupport::GameTest;

// Adds nothing to the game fixture; it only gives the store tests a suite name of their own.
class ConfigStoreTest : public GameTest {};

TEST_F(ConfigStoreTest, OpensOnceAndServesTheCachedDocument) {
    auto* reader = JsonReader::getInstance();
    rapidjson::Document* first = reader->open("config/Item.json");
    ASSERT_NE(first, nullptr);
    // Once cached, the file is not read again: the same document comes back even with the asset
    // root moved away.
    eng::FileUtils::getInstance()->setAssetRoot("/nonexistent");
    EXPECT_EQ(reader->open("config/Item.json"), first);
    EXPECT_EQ(reader->cachedCount(), 1u);
    auto* store = ConfigDataCenter::getInstance();
    // The store draws on the same reader cache, so it returns the very document opened above,
    // although the asset root no longer leads to a file.
    EXPECT_EQ(store->item(), first);
    EXPECT_EQ(store->monster(1), store->monster(7));
}

TEST_F(ConfigStoreTest, BrokenFileIsNotCachedAndIsTriedAgain) {
    std::filesystem::create_directories(writable_ / "config");
    const auto file = writable_ / "config" / "Mode.json";
    // The asset root moves to the writable folder so that the test can replace the file between
    // two opens.
    eng::FileUtils::getInstance()->setAssetRoot(writable_.string());
    {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the reader opens the file.
        std::ofstream(file) << "[{\"ID\": 1,";
    }
    auto* reader = JsonReader::getInstance();
    EXPECT_EQ(reader->open("config/Mode.json"), nullptr);
    // A failed parse must leave no entry: a cached failure would be served again and the repaired
    // file would never be read.
    EXPECT_EQ(reader->cachedCount(), 0u);
    EXPECT_GE(logCount("config/Mode.json"), 1u);
    {
        std::ofstream(file) << "[{\"ID\": 1}]";
    }
    ASSERT_NE(reader->open("config/Mode.json"), nullptr);
    EXPECT_EQ(reader->cachedCount(), 1u);
}

TEST_F(ConfigStoreTest, DeletingTheStoreEmptiesTheCacheButKeepsTheReader) {
    // The call only loads one document, so that the fall of the count from 1 to 0 below can be
    // seen.
    ConfigDataCenter::getInstance()->role();
    ASSERT_EQ(JsonReader::getInstance()->cachedCount(), 1u);
    JsonReader* reader = JsonReader::getInstance();
    ConfigDataCenter::deleteInstance();
    // The reader survives as the same object, so a pointer to it taken before the store was
    // deleted remains the current instance.
    EXPECT_EQ(JsonReader::getInstance(), reader);
    EXPECT_EQ(reader->cachedCount(), 0u);
}

TEST_F(ConfigStoreTest, MessageLookup) {
    EXPECT_EQ(getMessageStringID("Item1"), "Saved!");
    EXPECT_EQ(getMessageStringID("Item2"), "Go home?");
    EXPECT_EQ(getMessageStringID("Item9"), "");  // not a string
    EXPECT_EQ(getMessageStringID("Item4"), "");
}

TEST_F(ConfigStoreTest, GatherListsTheSheets) {
    const rapidjson::Value* g = ConfigDataCenter::getInstance()->gather();
    ASSERT_TRUE(g && g->IsArray());
    EXPECT_STREQ((*g)[1]["File"].GetString(), "picture/two.plist");
}

TEST_F(GameTest, ItemRecords) {
    ItemList list(ConfigDataCenter::getInstance()->item());
    EXPECT_EQ(list.size(), 4u);  // ids 5, 7, 4 and 0; the repeated 7 and two records filed under 0 dropped

    Item* bare = list.getItemByID(5);
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->tips.empty());
    EXPECT_TRUE(bare->aniIds.empty());
    EXPECT_TRUE(bare->soundIds.empty());
    EXPECT_EQ(bare->trigger, eng::Rect());
    EXPECT_EQ(bare->configPos, eng::Vec2());
    // With no lists in the record, an animation falls back to 0 and a sound to -1. The two
    // defaults differ, so callers must test each kind against its own value. Each miss logs one
    // line.
    EXPECT_EQ(bare->getAniID(ITEM_ANI_TOUCH), 0);
    EXPECT_EQ(bare->getSoundID(ITEM_SOUND_HIT), -1);
    EXPECT_EQ(logCount("function:getAniID"), 1u);
    EXPECT_EQ(logCount("function:getSoundID"), 1u);

    Item* full = list.getItemByID(7);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->tips, "tips_first.png");  // the first record of a repeated id stays
    EXPECT_EQ(full->triggerType, 1);
    EXPECT_EQ(full->monsterType, 2);
    EXPECT_EQ(full->tipsPos, eng::Vec2(3, 4));
    EXPECT_EQ(full->trigger, eng::Rect(10, 20, 30, 40));
    EXPECT_EQ(full->moveRange, eng::Rect(10, 20, 0, 0));
    EXPECT_EQ(full->configPos, eng::Vec2(1.5f, -2));
    EXPECT_EQ(full->processId, 4);
    EXPECT_EQ(full->roleAniType, 2);
    const int ani[] = {12, 0, 14, 15};
    const int snd[] = {3, -1, 4, 5};
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(full->getAniID(static_cast<EItemAniType>(slot)), ani[slot]);
        EXPECT_EQ(full->getSoundID(static_cast<EItemSoundType>(slot)), snd[slot]);
    }
    // The slots run from 0 to 3; 4 and -1 probe just past each end and get the same defaults as an
    // empty list.
    EXPECT_EQ(full->getAniID(static_cast<EItemAniType>(4)), 0);
    EXPECT_EQ(full->getSoundID(static_cast<EItemSoundType>(-1)), -1);

    // A record whose ID cannot be read is filed under 0 instead of being refused. The first one
    // there keeps the key, and later ones are dropped like any other repeat.
    EXPECT_EQ(list.getItemByID(0)->tips, "filed under 0");
    EXPECT_EQ(list.getItemByID(9), nullptr);
    // The id of the wrong type is reported.
    EXPECT_GE(logCount("\"ID\" is not a 32-bit integer"), 1u);

    list.releaseItemList();
    EXPECT_EQ(list.getItemByID(7), nullptr);
}

TEST_F(GameTest, MonsterRecordFields) {
    MonsterList list;
    ModeList modes(ConfigDataCenter::getInstance()->mode());
    // Passing the mode table's pages makes the list check each record's page against them, which
    // gives the two refusals at the end of this test.
    list.initMonsterList(ConfigDataCenter::getInstance()->monster(0), nullptr, nullptr, &modes.pages());
    // The key is page, tool type, then target ID, here page 2, tool 4, target 1. The ID alone is
    // not enough, since different pages may repeat it.
    Monster* m = list.getMonster(2, 4, 1);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->picture, "wuzi_01.png");
    EXPECT_EQ(m->pos, eng::Vec2(100, 200));
    EXPECT_TRUE(m->visible);
    EXPECT_EQ(m->doneNum, 3);
    EXPECT_TRUE(m->isLoad);
    EXPECT_EQ(m->rotation, 45);
    EXPECT_EQ(m->aniId, 6);
    EXPECT_EQ(m->yaId, -1);
    EXPECT_EQ(m->originalAniId, -1);
    EXPECT_EQ(m->appearMid, 2);
    EXPECT_TRUE(m->valid);
    EXPECT_EQ(m->particle, 1);
    // A JSON true is not an integer flag: it reads as 0.
    EXPECT_FALSE(list.getMonster(2, 4, 2)->visible);
    // A page the mode table does not name, and one no page can be, are skipped and reported.
    EXPECT_EQ(list.getMonsterByID(12), nullptr);
    EXPECT_EQ(list.getMonsterByID(13), nullptr);
    // Page 9 is a legal number that the table does not name, while -1 can be no page at all, so
    // the two refusals have different wording. Record numbers count from 0 by position in the
    // file.
    EXPECT_EQ(logCount("record 7 (ID 12): field \"SceneID\": page 9 is no treatment's, nor the inner view's or the tooth layer's"), 1u);
    EXPECT_EQ(logCount("record 8 (ID 13): field \"SceneID\": page -1 is outside 0 to 99"), 1u);
}

// Loads the mode table and the targets, then counts the "MonsterComplete" posts. Tests remove
// targets through list_ and compare completions_ to learn whether a page was finished, and that it
// was finished only once.
class MonsterListTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The modes must be loaded before the targets, because the target list is given their
        // pages.
        modes_.initModeList(ConfigDataCenter::getInstance()->mode());
        list_.initMonsterList(ConfigDataCenter::getInstance()->monster(0), nullptr, nullptr, &modes_.pages());
        eng::NotificationCenter::getInstance()->addObserver(
            &observer_, [this](eng::Ref*) { ++completions_; }, "MonsterComplete");
    }
    struct Observer : eng::Ref {};
    // Serves only as the identity under which the callback is registered; the counting itself
    // happens in the fixture.
    Observer observer_;
    // Starts without a document because members are built before SetUp, and the configuration is
    // read only there.
    ModeList modes_{nullptr};
    MonsterList list_;
    int completions_ = 0;
};

TEST_F(MonsterListTest, PageCompletesWhenItsLastToolListGoes) {
    // Every page the mode table names has its group.
    for (int page : {2, 3, 6, 7}) EXPECT_NE(list_.getMonsterType(page), nullptr) << page;
    // Page 2 holds targets 1 and 2 for tool 4 and target 3 for tool 5. Emptying tool 4 therefore
    // must not finish the page; removing target 3 does.
    ASSERT_EQ(list_.getMonsters(2, 4)->size(), 2u);

    list_.removeMonster(2, 4, 1);
    EXPECT_EQ(list_.getMonsters(2, 4)->size(), 1u);
    list_.removeMonster(2, 4, 2);
    EXPECT_EQ(list_.getMonsters(2, 4), nullptr);  // the tool leaves the group with its last target
    EXPECT_NE(list_.getMonsterType(2), nullptr);
    EXPECT_EQ(completions_, 0);

    // This form takes the record itself instead of its key. It removes the page's last target, so
    // the group goes and the completion is posted once.
    list_.removeMonster(list_.getMonster(2, 5, 3));
    EXPECT_EQ(completions_, 1);
    EXPECT_EQ(list_.getMonsterType(2), nullptr);
    list_.removeMonster(2, 5, 3);  // later removals on a finished page do nothing
    EXPECT_EQ(completions_, 1);
}

TEST_F(MonsterListTest, RemovalDeletesEveryTargetOfThatIdAndEmptyPagesCompleteAtOnce) {
    list_.removeMonster(3, 1, 9);
    EXPECT_EQ(list_.getMonsters(3, 1), nullptr);  // both targets with id 9 gone in one call
    EXPECT_EQ(completions_, 0);                    // page 3 still has tool 2

    // No target matches here, yet the call still finishes the page: a removal checks whether the
    // group is empty even when it deleted nothing.
    list_.removeMonster(6, 0, 1);  // the inner page has a group but no targets
    EXPECT_EQ(completions_, 1);
    EXPECT_EQ(list_.getMonsterType(6), nullptr);
    list_.removeMonster(6, 0, 0);  // gone: it does not complete twice
    // Page 4 has no group, so nothing can complete and the count stays at 1.
    list_.removeMonster(4, 0, 0);  // no page of the table
    EXPECT_EQ(completions_, 1);
}

TEST_F(MonsterListTest, LookupsSearchPagesAndToolsInOrder) {
    // ID 11 exists on pages 3 and 7. A lookup by ID alone returns the one on the lower page;
    // reaching the other takes the full key.
    EXPECT_EQ(list_.getMonsterByID(11)->picture, "on_page_3.png");
    EXPECT_EQ(list_.getMonster(7, 2, 11)->picture, "on_page_7.png");
    EXPECT_EQ(list_.getMonster(7, 2, 99), nullptr);
    EXPECT_EQ(list_.getMonsters(7, 3), nullptr);
    EXPECT_EQ(list_.getMonsterType(9), nullptr);
    EXPECT_EQ(list_.getMonsterType(-1), nullptr);
    // Page 3 counts one target for tool 1 and one for tool 2, which gives 2.
    auto counts = list_.countByPage();
    EXPECT_EQ(counts[2], 3u);
    EXPECT_EQ(counts[3], 2u);  // the second target with ID 9 on page 3 is refused
    EXPECT_EQ(counts[7], 1u);
}

TEST_F(MonsterListTest, AHandleNamesOneRecordThatStaysPutAndNoRecordAfterItGoes) {
    // Pages 3 and 7 both have a tool 2 target with ID 11: only the handle tells them apart.
    Monster* on3 = list_.getMonster(3, 2, 11);
    Monster* on7 = list_.getMonster(7, 2, 11);
    ASSERT_TRUE(on3 && on7);
    // The handles are copied while both records exist; after a removal, reading listId through the
    // old pointer would touch a record that is gone.
    const TargetId h3 = on3->listId, h7 = on7->listId;
    EXPECT_NE(h3, TargetId::kNone);
    EXPECT_NE(h3, h7);
    EXPECT_EQ(list_.find(h7), on7);
    // A record does not move while others of its list go.
    Monster* second = list_.getMonster(2, 4, 2);
    list_.removeMonster(2, 4, 1);
    // Code may hold a record's pointer while its neighbours are removed: target 2 keeps its
    // address although target 1, ahead of it in the same list, has gone.
    EXPECT_EQ(list_.getMonster(2, 4, 2), second);
    EXPECT_EQ(list_.find(second->listId), second);

    list_.removeMonster(h7);
    EXPECT_EQ(list_.find(h7), nullptr);
    EXPECT_EQ(list_.find(h3), on3);
    EXPECT_EQ(on3->picture, "on_page_3.png");
    // Removal by handle follows the same completion rule as removal by key.
    EXPECT_EQ(completions_, 1);  // page 7 had no other target
    list_.removeMonster(h7);     // a handle whose record is gone changes nothing
    list_.removeMonster(TargetId::kNone);
    EXPECT_EQ(completions_, 1);
    EXPECT_NE(list_.getMonsterType(3), nullptr);

    // Loaded again, the same target is a new record: the old handle names nothing.
    list_.releaseMonsterList();
    list_.initMonsterList(ConfigDataCenter::getInstance()->monster(0));
    ASSERT_NE(list_.getMonster(3, 2, 11), nullptr);
    // Handles are not reused across a reload. If the reloaded target had the old number, a stale
    // handle would silently name a record its holder never saw.
    EXPECT_EQ(list_.find(h3), nullptr);
}

TEST_F(MonsterListTest, TheWalkGoesInPlayOrderAndSkipsWhatItsCallbackRemoved) {
    std::vector<int> seen;
    list_.forEachTarget(2, [&](Monster& m) {
        seen.push_back(m.id);
        // Target 2 is removed while target 1 is being visited. The walk must notice this and go on
        // to target 3, not visit a record that no longer exists.
        if (m.id == 1) list_.removeMonster(2, 4, 2);  // the next one in line
    });
    EXPECT_EQ(seen, (std::vector<int>{1, 3}));  // tool 4 before tool 5, file order within a tool
    int calls = 0;
    list_.forEachTarget(3, [&](Monster&) {
        ++calls;
        // The callback clears the page it is being called for, including the record it was handed,
        // so it must not touch that record afterwards. Page 3 held two targets, and the single
        // call shows that the second was not visited.
        list_.clearPage(3);
    });
    EXPECT_EQ(calls, 1);
    list_.forEachTarget(42, [&](Monster&) { ++calls; });  // no such page
    EXPECT_EQ(calls, 1);
}

TEST_F(MonsterListTest, ReleaseEmptiesAndInitRestoresTheTablesPages) {
    list_.releaseMonsterList();
    EXPECT_EQ(list_.getMonsterByID(1), nullptr);
    EXPECT_EQ(list_.getMonsterType(2), nullptr);
    // Without a document there are no targets, but the pages alone are enough to create the
    // groups. Page 0 gets none, because the table names only pages 2, 3, 6 and 7.
    list_.initMonsterList(nullptr, nullptr, nullptr, &modes_.pages());
    for (int page : {2, 3, 6, 7}) EXPECT_NE(list_.getMonsterType(page), nullptr);
    EXPECT_EQ(list_.getMonsterType(0), nullptr);
    EXPECT_EQ(list_.getMonsterByID(1), nullptr);
}

// Page 6 is empty, so the removal posts its completion at once, and the second observer then
// releases the whole list while removeMonster is still running. The list must therefore not rely
// on its groups still being there once the post returns.
TEST_F(MonsterListTest, AnObserverRemovingTargetsDuringThePostIsSafe) {
    // An observer that clears the whole list while the page's completion is posted.
    struct Clearer : eng::Ref {};
    Clearer clearer;
    eng::NotificationCenter::getInstance()->addObserver(
        &clearer, [this](eng::Ref*) { list_.releaseMonsterList(); }, "MonsterComplete");
    list_.removeMonster(6, 0, 0);
    EXPECT_EQ(completions_, 1);
    EXPECT_EQ(list_.getMonsterByID(1), nullptr);
    // The observer is a local object, so its registration must end before it goes out of scope; a
    // later post would otherwise reach a callback whose owner is gone.
    eng::NotificationCenter::getInstance()->removeAllObservers(&clearer);
}

TEST_F(GameTest, RoleModeAndAniRecords) {
    auto* store = ConfigDataCenter::getInstance();
    RoleList roles(store->role());
    Role* r0 = roles.getRoleByID(0);
    ASSERT_NE(r0, nullptr);
    EXPECT_EQ(r0->checkImg, "check_0.png");  // the repeated id 0 keeps the first record
    EXPECT_EQ(r0->unCheckImg, "uncheck_0.png");
    EXPECT_EQ(r0->modeSelectImg, "mode_0.png");
    EXPECT_FALSE(r0->lock);
    // A role has seven animation slots, 0 to 6, here running from 30 to 36. Slots 7 and -1 lie
    // outside and give 0.
    EXPECT_EQ(r0->getAniID(0), 30);
    EXPECT_EQ(r0->getAniID(6), 36);
    EXPECT_EQ(r0->getAniID(7), 0);
    EXPECT_EQ(r0->getAniID(-1), 0);
    Role* r1 = roles.getRoleByID(1);
    EXPECT_TRUE(r1->lock);
    EXPECT_EQ(r1->getAniID(1), 2);
    EXPECT_EQ(r1->getAniID(2), 0);  // a short list
    // The three lines come from slots 7 and -1 of role 0 and slot 2 of role 1, whose list is too
    // short.
    EXPECT_EQ(logCount("function:getAniID"), 3u);
    EXPECT_EQ(roles.getRoleByID(6), nullptr);

    ModeList modes(store->mode());
    const Mode* hotpot = modes.getModeByID(4);
    ASSERT_NE(hotpot, nullptr);
    EXPECT_EQ(hotpot->panel, "Panel_mode_huoguo");
    EXPECT_EQ(hotpot->page, 3);
    EXPECT_EQ(hotpot->wheel, "Image_huoguo");
    EXPECT_EQ(hotpot->sheets, "GameMode4");
    ASSERT_EQ(hotpot->tools.size(), 2u);
    EXPECT_EQ(hotpot->tools[1].picture, "Image_bingdai");
    EXPECT_EQ(hotpot->tools[1].type, 0);
    EXPECT_EQ(modes.getModeByID(0)->panel, "Panel_mode_sanmingzhi");
    EXPECT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes.modeAt(1), hotpot);  // the wheel's order is the ids'
    EXPECT_EQ(modes.modeAt(2), nullptr);
    // The argument is a treatment's ID, not its position or page: ID 0 is played on page 2, ID 4
    // on page 3, and an ID without a treatment gives -1.
    EXPECT_EQ(modes.pageOf(0), 2);
    EXPECT_EQ(modes.pageOf(3), -1);
    EXPECT_EQ(modes.innerPage(), 6);
    EXPECT_EQ(modes.toothPage(), 7);
    // Each of the three refused treatments is reported with its own reason, and the two good ones
    // stay playable.
    EXPECT_EQ(logCount("config/Mode.json: record 2: field \"ID\": missing or not an integer 0 to 99; the treatment is left out"), 1u);
    EXPECT_EQ(logCount("config/Mode.json: record 3 (ID 5): field \"Page\": page 7 is the tooth layer's; the treatment is left out"), 1u);
    EXPECT_EQ(logCount("config/Mode.json: record 4 (ID 6): field \"Tools\": tool 0 is not a picture name and a tool type 0 to 28"), 1u);

    AniList anis(store->animation());
    EXPECT_EQ(anis.getAniByID(2)->fileName, "tools");
    EXPECT_EQ(anis.getAniByID(1)->filePath, "Animation/role_01.json");
    EXPECT_EQ(anis.getAniByID(1)->aniName, "ani_normal_01");
    // The record exists but names no file, which is a different case from ID 4 below, where there
    // is no record at all.
    EXPECT_TRUE(anis.getAniByID(3)->filePath.empty());
    EXPECT_EQ(anis.getAniByID(4), nullptr);
    anis.releaseItemList();
    EXPECT_EQ(anis.getAniByID(1), nullptr);
}

TEST_F(GameTest, ColourAndPatternRecordsByPosition) {
    auto* store = ConfigDataCenter::getInstance();
    YanseList colours(store->yanse());
    ASSERT_EQ(colours.getYanseNum(), 3);
    // Despite its name, the lookup takes a position, not an ID: position 0 holds the record whose
    // ID is 3.
    Yanse* first = colours.getYanseByID(0);
    EXPECT_EQ(first->id, 3);
    EXPECT_EQ(first->getColor(), (eng::Color3B{255, 128, 0}));
    EXPECT_EQ(colours.getYanseByID(1)->getColor(), (eng::Color3B{255, 0, 7}));  // clamped
    EXPECT_EQ(colours.getYanseByID(2)->red, 0);
    EXPECT_EQ(colours.getYanseByID(3), nullptr);
    EXPECT_EQ(colours.getYanseByID(-1), nullptr);

    TuAnList patterns(store->tuAn());
    ASSERT_EQ(patterns.getTuAnNum(), 3);  // the repeated id 0 is an entry too
    EXPECT_EQ(patterns.getTuAnByID(1)->img, "tuan_02.png");
    EXPECT_EQ(patterns.getTuAnByID(-1), nullptr);
    // The count is itself one past the last position, so with three entries position 3 gives null.
    EXPECT_EQ(patterns.getTuAnByID(patterns.getTuAnNum()), nullptr);
    patterns.releaseTuAnList();
    EXPECT_EQ(patterns.getTuAnNum(), 0);
}

// A record file that reads as no records, or records without their "ID", says so once per problem,
// naming the file and the record.
TEST_F(GameTest, RecordFileProblemsGiveOneLineEach) {
    struct Case {
        const char* json;
        const char* line;
    };
    const Case cases[] = {
        {R"({"ID":1})", "config/Role.json: the top level is not an array of records"},
        {"[]", "config/Role.json: the list of records is empty"},
        {R"([{"ID":1},{"Lock":0},{"ID":3}])", "config/Role.json: record 1 has no \"ID\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Lines from an earlier case are dropped, so the size check below proves that this
        // document alone gave exactly one line.
        logs_.clear();
        std::unique_ptr<rapidjson::Document> doc(JsonReader::parse(c.json, "test"));
        ASSERT_TRUE(doc);
        RoleList roles(doc.get());
        ASSERT_EQ(logs_.size(), 1u);
        EXPECT_NE(logs_[0].find(c.line), std::string::npos) << logs_[0];
    }
    // The same rule for the other record lists.
    std::unique_ptr<rapidjson::Document> empty(JsonReader::parse("[]", "test"));
    // Cleared after parsing and before the lists are built, so the lines counted below come from
    // the lists.
    logs_.clear();
    ItemList items(empty.get());
    MonsterList monsters;
    monsters.initMonsterList(empty.get());
    AniList anis(empty.get());
    EXPECT_EQ(logCount("config/Item.json: the list of records is empty"), 1u);
    EXPECT_EQ(logCount("config/Monster.json: the list of records is empty"), 1u);
    EXPECT_EQ(logCount("config/Ani.json: the list of records is empty"), 1u);
}

// What the mode table refuses, one line each: the whole file, a named page, a treatment's field.
TEST(ModeTableRules, EachProblemIsOneLineAndLeavesTheRestPlayable) {
    // Each case: the file, how many treatments are kept, the one line (none when empty).
    const char* const ok = R"({"ID": 0, "Page": 0, "Panel": "P", "Tools": [{"Picture": "I", "Type": 1}]})";
    // Wraps one good treatment and whatever follows it in an otherwise valid table. The added text
    // starts with a comma, so the treatment under test is record 1 and any clash it causes is with
    // record 0.
    auto table = [&](const std::string& more) {
        return std::string(R"({"InnerPage": 6, "ToothPage": 7, "Modes": [)") + ok + more + "]}";
    };
    const std::string cases[][3] = {
        {R"([{"ID": 0, "Panel": "Panel_mode_sanmingzhi"}])", "0",
         "config/Mode.json: the top level is not an object with a \"Modes\" list; no treatment can be chosen"},
        {R"({"InnerPage": 6, "ToothPage": 7, "Modes": []})", "0", "config/Mode.json: no treatment to choose"},
        {std::string(R"({"ToothPage": 7, "Modes": [)") + ok + "]}", "1",
         "config/Mode.json: field \"InnerPage\": not a page 0 to 99; no treatment has the inner tooth view"},
        {std::string(R"({"InnerPage": 6, "ToothPage": 6, "Modes": [)") + ok + "]}", "1",
         "config/Mode.json: field \"ToothPage\": the inner tooth view's page too; no treatment has the tooth layer"},
        {table(R"(, 3)"), "1", "config/Mode.json: record 1: is not an object; the treatment is left out"},
        {table(R"(, {"ID": 0, "Page": 1, "Panel": "Q", "Tools": []})"), "1",
         "config/Mode.json: record 1 (ID 0): field \"ID\": repeats the ID of record 0; the treatment is left out"},
        {table(R"(, {"ID": 1, "Page": 0, "Panel": "Q", "Tools": []})"), "1",
         "config/Mode.json: record 1 (ID 1): field \"Page\": page 0 is record 0's already; the treatment is left out"},
        {table(R"(, {"ID": 1, "Page": 6, "Panel": "Q", "Tools": []})"), "1",
         "config/Mode.json: record 1 (ID 1): field \"Page\": page 6 is the inner tooth view's; the treatment is left out"},
        {table(R"(, {"ID": 1, "Page": 100, "Panel": "Q", "Tools": []})"), "1",
         "config/Mode.json: record 1 (ID 1): field \"Page\": missing or not a page 0 to 99; the treatment is left out"},
        {table(R"(, {"ID": 1, "Page": 1, "Tools": []})"), "1",
         "config/Mode.json: record 1 (ID 1): field \"Panel\": missing: no tools to treat with; the treatment is left out"},
        {table(R"(, {"ID": 1, "Page": 1, "Panel": "Q", "Wheel": 3, "Tools": []})"), "1",
         "config/Mode.json: record 1 (ID 1): field \"Wheel\": not a text; the treatment is left out"},
        {table(R"(, {"ID": 1, "Page": 1, "Panel": "Q", "Tools": {}})"), "1",
         "config/Mode.json: record 1 (ID 1): field \"Tools\": not a list of tools; the treatment is left out"},
        {table(R"(, {"ID": 1, "Page": 1, "Panel": "Q", "Tools": [{"Picture": "", "Type": 1}]})"), "1",
         "config/Mode.json: record 1 (ID 1): field \"Tools\": tool 0 is not a picture name and a tool type 0 to 28; the treatment is left out"},
        {table(R"(, {"ID": 9, "Page": 9, "Panel": "Q", "Tools": []})"), "2", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        rapidjson::Document d;
        d.Parse(c[0].c_str());
        ASSERT_FALSE(d.HasParseError());
        // The rules work on the parsed document alone, without the store or a fixture, and return
        // the kept treatments together with the problems found.
        const RecordRules::ModeVerdict v = RecordRules::checkModes(&d);
        EXPECT_EQ(v.modes.size(), std::stoul(c[1]));
        // A case with no expected line must pass without a problem: ID 9 on page 9 repeats nothing
        // and avoids the reserved pages 6 and 7.
        if (c[2].empty()) {
            EXPECT_TRUE(v.problems.empty());
            continue;
        }
        ASSERT_EQ(v.problems.size(), 1u);
        EXPECT_EQ(v.problems[0].line(), c[2]);
    }
}

class BrokenConfigTest : public GameTest {
protected:
    // Points the usual game setup at the fixture tree of damaged files; the rest of the setup
    // stays the same.
    std::string assetRoot() const override { return testsupport::fixtureRoot("broken"); }
};

TEST_F(BrokenConfigTest, MissingEmptyOrBrokenFilesGiveEmptyLists) {
    auto* store = ConfigDataCenter::getInstance();
    EXPECT_EQ(store->item(), nullptr);  // empty file
    EXPECT_EQ(store->monster(0), nullptr);  // cut short
    EXPECT_EQ(store->mode(), nullptr);  // unbalanced deep nesting
    EXPECT_EQ(store->tuAn(), nullptr);  // missing
    EXPECT_EQ(store->messageBox(), nullptr);  // an empty array has no message object
    EXPECT_EQ(getMessageStringID("Item1"), "");

    // The store may hand out null, so a list must accept a null document and simply stay empty.
    EXPECT_EQ(ItemList(store->item()).size(), 0u);
    EXPECT_EQ(RoleList(store->role()).size(), 0u);  // an object, not an array
    EXPECT_EQ(AniList(store->animation()).size(), 0u);  // a string
    EXPECT_EQ(TuAnList(store->tuAn()).getTuAnNum(), 0);
    MonsterList monsters;
    RecordRules::Pages pages;
    // The pages are given by hand because the mode file does not load here. Page 0 must still get
    // its group although the target file is unreadable, so the page exists with no targets.
    pages.modes = {0};
    monsters.initMonsterList(store->monster(0), nullptr, nullptr, &pages);
    EXPECT_NE(monsters.getMonsterType(0), nullptr);
    EXPECT_EQ(monsters.getMonsterByID(1), nullptr);

    // Elements that are not objects, and numbers of the wrong kind, give defaults.
    YanseList colours(store->yanse());
    // Elements that are no objects still take up a position, so the entries after them do not
    // move; the one at position 3 has ID 0 and red 0.
    ASSERT_EQ(colours.getYanseNum(), 4);
    EXPECT_EQ(colours.getYanseByID(3)->id, 0);
    EXPECT_EQ(colours.getYanseByID(3)->red, 0);
    EXPECT_GE(logCount("not an object"), 3u);
}

}  // namespace
