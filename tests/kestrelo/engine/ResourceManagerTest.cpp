/*
 * Checks a pool that shares resources among clients, then a broadcaster that tells its listeners
 * when it is deleted. A request goes from the client to the pool, which offers its resources in
 * order and has the client make a new one if none is accepted. A resource whose last client leaves
 * moves to a released list, and a purge deletes the released ones as well as those that are
 * neither used nor kept. The pool lives as long as a resource or a counted pointer holds it, so
 * the fixture purges after each test and expects the pool to be gone.
 */
#include "TestSupport.h"
#include "Resource.h"
#include "ResourceManager.h"
#include "AudioDataOverviewImage.h"
#include "ClassMessageBroadcaster.h"
#include <thread>

namespace
{
    /** A resource that records its deletion. */
    struct TestResource : Resource
    {
        // The flag may be null. Otherwise it must outlive the resource, because the destructor
        // writes through it.
        explicit TestResource (int idValue, bool* deletedFlag = nullptr) : id (idValue), deleted (deletedFlag) {}
        ~TestResource() override { if (deleted != nullptr) *deleted = true; }

        bool canBeKept() override                  { return true; }
        bool isKept() override                     { return kept; }
        void setKept (bool k) override             { kept = k; }
        juce::String getResourceTypeName() override { return "test " + juce::String (id); }
        void reload() override                     { ++reloads; }

        int id;
        bool* deleted;
        bool kept = false;
        int reloads = 0;
    };

    /** A client that takes resources whose id it wants and makes new ones with that id. */
    struct TestClient : ResourceClient
    {
        // The wanted id serves both ways: it decides which pooled resources are accepted, and a
        // newly made resource gets it, so the client would accept its own product.
        explicit TestClient (int wanted) : wantedId (wanted) {}

        Resource* createResource() override
        {
            // Counted before the choice below, so made also includes the attempts that return
            // null.
            ++made;
            return makes ? new TestResource (wantedId) : nullptr;
        }

        bool acceptResource (Resource* r) override
        {
            // Null means that the client now has no resource. Deleting a resource in use leads
            // here once for each of its clients, which toldNone makes visible.
            if (r == nullptr)
            {
                ++toldNone;
                return true;
            }

            // The cast comes first because the pool deals in the base type; the id can be read
            // only once the type is known to match.
            auto* t = dynamic_cast<TestResource*> (r);
            return t != nullptr && t->id == wantedId;
        }

        int wantedId;
        bool makes = true;
        int made = 0, toldNone = 0;
    };
}

/** Every test leaves no pool behind: what it pooled is purged once its clients are gone. */
class ResourcePool : public ::testing::Test
{
protected:
    // Runs after the locals of the test body are gone, so their clients have already let go. The
    // temporary Ptr holds the pool during the purge: deleting the last resource drops the last
    // other reference, and the pool goes when the Ptr does. A resource still marked as kept would
    // survive and fail the check.
    void TearDown() override
    {
        if (auto* pool = ResourceManager::getInstanceWithoutCreating())
            ResourceManager::Ptr (pool)->purgeResources();

        EXPECT_EQ (ResourceManager::getInstanceWithoutCreating(), nullptr);
    }
};

//==============================================================================
TEST_F (ResourcePool, CreatedWithTheFirstResourceAndDeletedWithTheLast)
{
    ASSERT_EQ (ResourceManager::getInstanceWithoutCreating(), nullptr);

    auto first = std::make_unique<AudioDataOverviewImage>();
    auto* pool = ResourceManager::getInstanceWithoutCreating();
    ASSERT_NE (pool, nullptr);
    EXPECT_EQ (first->getManager(), pool);

    auto second = std::make_unique<AudioDataOverviewImage>();
    EXPECT_EQ (second->getManager(), pool);

    // Overview images are resources but never pooled.
    EXPECT_EQ (pool->getNumResources(), 0);
    EXPECT_EQ (pool->getNumClients(), 0);

    first.reset();
    // The second image still holds the pool, so deleting the first one must not end it.
    EXPECT_EQ (ResourceManager::getInstanceWithoutCreating(), pool);

    second.reset();
    EXPECT_EQ (ResourceManager::getInstanceWithoutCreating(), nullptr);

    // A new pool can follow a deleted one. Its address is not compared with the old pointer, since
    // the same memory may be handed out again.
    auto third = std::make_unique<AudioDataOverviewImage>();
    EXPECT_NE (ResourceManager::getInstanceWithoutCreating(), nullptr);
    EXPECT_EQ (third->getManager(), ResourceManager::getInstanceWithoutCreating());
    third.reset();
    EXPECT_EQ (ResourceManager::getInstanceWithoutCreating(), nullptr);
}

TEST_F (ResourcePool, TakingAndDroppingThePoolFromManyThreadsIsSafe)
{
    // The pool is made and deleted over and over while other threads ask for it: a pool
    // that is being deleted must never be handed out.
    std::vector<std::thread> threads;
    std::atomic<int> handedOut { 0 };

    for (int t = 0; t < 4; ++t)
        threads.emplace_back ([&]
        {
            // Both pointers end with each pass. When no other thread holds the pool at that
            // moment, it is deleted there and the next call makes a new one, so creation and
            // deletion keep overlapping between the threads.
            for (int i = 0; i < 1000; ++i)
            {
                auto pool = ResourceManager::getInstance();
                auto copy = pool;

                if (copy && copy->getNumResources() == 0)
                    ++handedOut;
            }
        });

    for (auto& t : threads)
        t.join();

    // 4 threads with 1000 passes each make 4000. A single null or non-empty pool would leave the
    // total short.
    EXPECT_EQ (handedOut.load(), 4000);
    EXPECT_EQ (ResourceManager::getInstanceWithoutCreating(), nullptr);
}

TEST_F (ResourcePool, AssignGivesTheLowestAcceptedResourceOrMakesOne)
{
    auto pool = ResourceManager::getInstance();
    // Both a and c have the id 1, so the client below could take either. It must get a, which was
    // added first, and c must stay without a client.
    auto* a = new TestResource (1);
    auto* b = new TestResource (2);
    auto* c = new TestResource (1);
    pool->addResource (a);
    pool->addResource (b);
    pool->addResource (c);

    TestClient wantsOne (1);
    wantsOne.requestResource();
    EXPECT_EQ (wantsOne.getResource(), a);
    EXPECT_EQ (a->getNumClients(), 1);
    EXPECT_EQ (c->getNumClients(), 0);
    EXPECT_EQ (wantsOne.made, 0);

    TestClient wantsThree (3);
    wantsThree.requestResource();
    ASSERT_NE (wantsThree.getResource(), nullptr);
    EXPECT_EQ (wantsThree.made, 1);
    // The three added above and the one just made give 4. The new resource has also been reloaded
    // once, which createResource does not do itself.
    EXPECT_EQ (pool->getNumResources(), 4);
    EXPECT_EQ (dynamic_cast<TestResource*> (wantsThree.getResource())->reloads, 1);

    TestClient makesNothing (4);
    // Makes createResource return null. Nothing is added to the pool, so the count stays at 4 and
    // the client is left without a resource.
    makesNothing.makes = false;
    makesNothing.requestResource();
    EXPECT_EQ (makesNothing.getResource(), nullptr);
    EXPECT_EQ (pool->getNumResources(), 4);
}

TEST_F (ResourcePool, PurgeKeepsUsedAndKeptResourcesAndDeletesReleasedOnes)
{
    auto pool = ResourceManager::getInstance();
    bool usedGone = false, keptGone = false, idleGone = false, releasedGone = false;

    auto* used = new TestResource (1, &usedGone);
    auto* kept = new TestResource (2, &keptGone);
    auto* idle = new TestResource (3, &idleGone);
    auto* released = new TestResource (4, &releasedGone);
    kept->setKept (true);

    for (auto* r : { used, kept, idle, released })
        pool->addResource (r);

    TestClient user (1);
    user.requestResource();

    {
        // The inner scope ends this client before the purge, and its destruction alone must detach
        // it from the resource.
        TestClient leaving (4);
        leaving.requestResource();
        ASSERT_EQ (leaving.getResource(), released);
    }

    // The last client of "released" has gone: it left the pool for the released list.
    EXPECT_EQ (pool->getNumResources(), 3);
    EXPECT_EQ (pool->getNumReleased(), 1);

    // Of the three still pooled, used has a client and kept has its mark; idle has neither, so 3
    // becomes 2. The released list is emptied in the same call.
    pool->purgeResources();
    EXPECT_FALSE (usedGone);
    EXPECT_FALSE (keptGone);
    EXPECT_TRUE (idleGone);
    EXPECT_TRUE (releasedGone);
    EXPECT_EQ (pool->getNumResources(), 2);
    EXPECT_EQ (pool->getNumReleased(), 0);

    // Taking away the mark and the client leaves nothing to protect the two remaining resources,
    // so the next purge deletes both.
    kept->setKept (false);
    user.setResource (nullptr);
    pool->purgeResources();
    EXPECT_TRUE (usedGone);
    EXPECT_TRUE (keptGone);
    EXPECT_EQ (pool->getNumResources(), 0);
}

TEST_F (ResourcePool, DeletingAResourceDetachesItsClients)
{
    auto pool = ResourceManager::getInstance();
    auto* r = new TestResource (7);
    pool->addResource (r);

    TestClient first (7), second (7);
    first.requestResource();
    second.requestResource();
    ASSERT_EQ (r->getNumClients(), 2);

    // Deleted directly and not through a purge, so the resource itself has to leave the pool and
    // detach both clients. Each client is told exactly once.
    delete r;
    EXPECT_EQ (first.getResource(), nullptr);
    EXPECT_EQ (second.getResource(), nullptr);
    EXPECT_EQ (first.toldNone, 1);
    EXPECT_EQ (second.toldNone, 1);
    EXPECT_EQ (pool->getNumResources(), 0);
}

TEST_F (ResourcePool, TableFlipsKeptAndOffersPurge)
{
    testing_support::ScriptedDialogs dialogs;
    auto pool = ResourceManager::getInstance();
    bool idleGone = false;
    auto* kept = new TestResource (1);
    auto* idle = new TestResource (2, &idleGone);
    pool->addResource (kept);
    pool->addResource (idle);
    EXPECT_EQ (pool->getNumRows(), 2);

    juce::Component dummy;
    // Builds a click that differs only in its buttons. The row and column are passed to
    // cellClicked separately, so the position in the event stays at zero.
    auto at = [&] (juce::ModifierKeys mods)
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &dummy, &dummy, juce::Time(), {}, juce::Time(), 1, false);
    };

    // Row 0 is the resource added first. A click in the kept column turns its mark from false to
    // true.
    pool->cellClicked (0, ResourceManager::keptColumn, at (juce::ModifierKeys::leftButtonModifier));
    EXPECT_TRUE (kept->isKept());

    // The answer must be queued before the click, because the menu is shown during the call.
    // Answer 1 picks the single item, which purges: idle goes, and the other resource stays thanks
    // to the mark set above.
    dialogs.menuAnswers.push_back (1);
    pool->cellClicked (1, ResourceManager::nameColumn, at (juce::ModifierKeys::rightButtonModifier));
    ASSERT_EQ (dialogs.menusShown.size(), 1);
    EXPECT_EQ (dialogs.menusShown[0].getNumItems(), 1);
    EXPECT_TRUE (idleGone);
    EXPECT_EQ (pool->getNumResources(), 1);

    juce::Image im (juce::Image::ARGB, 40, 20, true);
    juce::Graphics g (im);

    // Columns count from 1. No pixels are compared; painting the one remaining row just has to run
    // through.
    for (int col = 1; col <= 4; ++col)
        pool->paintCell (g, 0, col, 40, 20, false);

    // Without this the purge in TearDown would spare the resource, and the resource would keep the
    // pool alive.
    kept->setKept (false);
}

//==============================================================================
namespace
{
    // Several listeners write to one log, so the order of the calls between them can be checked.
    // The log is held by reference and must outlive them.
    struct RecordingListener : ClassMessageListener
    {
        RecordingListener (std::vector<std::pair<int, int>>& l, int n) : log (l), name (n) {}
        void handleClassMessage (ClassMessageBroadcaster*, int code) override { log.push_back ({ name, code }); }

        std::vector<std::pair<int, int>>& log;
        int name;
    };
}

TEST (ClassMessages, DeletionTellsListenersLastFirstUnlessMuted)
{
    std::vector<std::pair<int, int>> log;
    RecordingListener a (log, 1), b (log, 2);

    {
        ClassMessageBroadcaster broadcaster;
        broadcaster.addClassMessageListener (&a);
        broadcaster.addClassMessageListener (&b);
        // Adding a listener a second time changes nothing: the count stays at 2, and it is told
        // once.
        broadcaster.addClassMessageListener (&a);
        EXPECT_EQ (broadcaster.getNumClassMessageListeners(), 2);
    }

    // Filled while the broadcaster was destroyed at the end of the scope. Listener 2 was added
    // last and comes first; both get the code 0.
    EXPECT_EQ (log, (std::vector<std::pair<int, int>> { { 2, 0 }, { 1, 0 } }));

    log.clear();

    {
        ClassMessageBroadcaster broadcaster;
        broadcaster.addClassMessageListener (&a);
        broadcaster.setMuted (true);
    }

    EXPECT_TRUE (log.empty());

    {
        ClassMessageBroadcaster broadcaster;
        auto gone = std::make_unique<RecordingListener> (log, 3);
        broadcaster.addClassMessageListener (gone.get());
        broadcaster.addClassMessageListener (&b);
        // This listener dies before the broadcaster, so the deletion has to pass it over: the log
        // gets an entry for 2 and none for 3.
        gone.reset();
    }

    EXPECT_EQ (log, (std::vector<std::pair<int, int>> { { 2, 0 } }));
}
