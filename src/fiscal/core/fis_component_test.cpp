#include "fiscal/core/fis_component.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

// Records the removal notices it hears.
class Listener : public TComponent {
public:
    using TComponent::TComponent;
    std::vector<TComponent *> removed;
    std::vector<TComponent *> inserted;

protected:
    void Notification(TComponent *AComponent, TOperation Operation) override
    {
        TComponent::Notification(AComponent, Operation);
        (Operation == opRemove ? removed : inserted).push_back(AComponent);
    }
};

class Counted : public TComponent {
public:
    Counted(TComponent *owner, int &alive) : TComponent(owner), fAlive(alive) { ++fAlive; }
    ~Counted() override { --fAlive; }

private:
    int &fAlive;
};

} // namespace

TEST(FisComponent, OwnerFreesWhatItStillOwns)
{
    int alive = 0;
    {
        TComponent owner(nullptr);
        auto *a = new Counted(&owner, alive);
        new Counted(a, alive);  // owned by a
        auto *b = new Counted(&owner, alive);
        b->SetName("Nota");
        EXPECT_EQ(owner.ComponentCount(), 2);
        EXPECT_EQ(owner.FindComponent("NOTA"), b);
        EXPECT_EQ(owner.FindComponent(""), nullptr);
        EXPECT_EQ(alive, 3);
        delete b;  // leaves its owner first
        EXPECT_EQ(owner.ComponentCount(), 1);
        EXPECT_EQ(owner.Components(0), a);
        EXPECT_EQ(owner.Components(1), nullptr);
        EXPECT_EQ(alive, 2);
    }
    EXPECT_EQ(alive, 0);
}

TEST(FisComponent, RemovalNoticesReachOwnedComponentsAndPartners)
{
    TComponent app(nullptr);
    auto *sibling = new Listener(&app);
    auto *gone = new TComponent(&app);
    EXPECT_EQ(sibling->inserted.back(), gone);  // the owner tells its components
    delete gone;
    ASSERT_EQ(sibling->removed.size(), 1u);
    EXPECT_EQ(sibling->removed[0], gone);

    // A partner outside the owner hears through FreeNotification, once.
    Listener watcher(nullptr);
    auto *watched = new TComponent(&app);
    watched->FreeNotification(&watcher);
    watched->FreeNotification(&watcher);
    delete watched;
    EXPECT_EQ(watcher.removed.size(), 1u);

    // Given up, it hears nothing.
    auto *other = new TComponent(nullptr);
    other->FreeNotification(&watcher);
    other->RemoveFreeNotification(&watcher);
    delete other;
    EXPECT_EQ(watcher.removed.size(), 1u);

    // When the watcher goes first, the watched one forgets it.
    auto *early = new Listener(nullptr);
    TComponent stays(nullptr);
    stays.FreeNotification(early);
    delete early;
    SUCCEED();  // stays' destruction must not reach the freed watcher
}
