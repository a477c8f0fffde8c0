/*
 * Checks the object list through a keyed item that counts its own destructions. Fill builds a
 * sorted list and Find searches it with a temporary probe, both by the same comparison, as the
 * binary search requires. The tests cover indexing, the life of the sorted flag, exact and nearest
 * searches, and who frees the objects in owning and non-owning lists.
 */
#include "fiscal/core/fis_object_list.h"

#include <gtest/gtest.h>

namespace {

// Freed points to a counter that must outlive the item; probes leave it null and are not counted.
struct Item {
    explicit Item(int key = 0, int *freed = nullptr) : Key(key), Freed(freed) {}
    ~Item()
    {
        if (Freed)
            ++*Freed;
    }
    int Key;
    int *Freed;
};

class TItemList : public TFisObjectList<Item> {
public:
    using TFisObjectList<Item>::TFisObjectList;
};

// Gives exactly -1, 0 or 1; a plain difference of keys, such as 3, would be taken by the search as
// equal.
int ByKey(const Item &a, const Item &b) { return a.Key < b.Key ? -1 : (a.Key > b.Key ? 1 : 0); }

// A list sorted by key holding the given keys.
void Fill(TItemList &list, std::initializer_list<int> keys, int *freed = nullptr)
{
    for (int k : keys)
        list.New(k, freed);
    list.Sort(ByKey);
}

int Find(const TItemList &list, int key, bool nearest)
{
    Item probe(key);
    return list.FindObject(probe, ByKey, nearest);
}

} // namespace

TEST(FisObjectList, NewAppendsAndItemsReadsByIndex)
{
    TItemList list;
    Item *first = list.New(7);
    EXPECT_EQ(list.Add(std::make_unique<Item>(3)), 1);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(0), first);
    EXPECT_EQ(list[1].Key, 3);
    EXPECT_THROW(list.Items(2), std::out_of_range);
    EXPECT_THROW(list[-1], std::out_of_range);
    int sum = 0;
    for (const Item &i : list)
        sum += i.Key;
    EXPECT_EQ(sum, 10);
}

TEST(FisObjectList, SortedFlagIsSetBySortAndClearedOnlyByAdd)
{
    TItemList list;
    EXPECT_FALSE(list.IsSorted());
    Fill(list, {5, 1, 3, 4});
    EXPECT_TRUE(list.IsSorted());
    EXPECT_EQ(list[0].Key, 1);
    EXPECT_EQ(list[3].Key, 5);

    // From 1 3 4 5 the steps give 5 3 4 1, then 3 4 5 1, then 4 5 1, then 5 1, and the edit leaves
    // 99 1.
    list.Exchange(0, 3);
    list.Move(0, 2);
    list.Delete(0);
    list.Remove(list.Items(0));
    list[0].Key = 99;
    EXPECT_TRUE(list.IsSorted()) << "moving, exchanging, removing and editing leave the flag";

    // Added in order, still unsorted until the next Sort.
    list.New(100);
    EXPECT_FALSE(list.IsSorted());
    EXPECT_THROW(Find(list, 100, false), std::runtime_error);
    try {
        Find(list, 100, false);
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Lista de Objetos não foi ordanada por chamada ao método \"Sort\"");
    }
    list.Sort(ByKey);
    // The list is now 1, 99, 100.
    EXPECT_EQ(Find(list, 100, false), 2);

    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.IsSorted()) << "Clear leaves the flag";
    EXPECT_EQ(Find(list, 1, false), -1);
    EXPECT_EQ(Find(list, 1, true), 0);
}

TEST(FisObjectList, FindObjectExactNearestAndLowestOfEqualKeys)
{
    TItemList empty;
    empty.Sort(ByKey);
    EXPECT_EQ(Find(empty, 1, false), -1);
    EXPECT_EQ(Find(empty, 1, true), 0);

    TItemList list;
    Fill(list, {10, 20, 30, 30, 30, 40, 50});   // equal keys at 2, 3 and 4
    // A nearest search without a match gives the insertion index: 25 goes before the first 30, at
    // 2, and 60 goes past the end, at 7, which is the count.
    const struct {
        int key;
        bool nearest;
        int expected;
    } cases[] = {
        {10, false, 0}, {50, false, 6}, {40, true, 5}, {30, false, 2}, {30, true, 2},
        {25, false, -1}, {25, true, 2}, {5, false, -1}, {5, true, 0}, {60, false, -1}, {60, true, 7},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Find(list, c.key, c.nearest), c.expected) << c.key << " nearest " << c.nearest;

    // Whichever equal item the halving lands on first, the lowest index comes back.
    for (int n = 1; n <= 9; ++n)
        for (int at = 0; at + 3 <= n; ++at) {
            // Zeros, three fives, then nines: n 5 and at 1 give 0 5 5 5 9, where the first halving
            // hits index 2 and the walk left ends at 1.
            TItemList l;
            for (int i = 0; i < n; ++i)
                l.New(i < at ? 0 : (i < at + 3 ? 5 : 9));
            l.Sort(ByKey);
            EXPECT_EQ(Find(l, 5, false), at) << n << " items, equals from " << at;
        }
}

TEST(FisObjectList, OwningListFreesWhatItLosesExceptExtracted)
{
    // Declared outside the block so that it can still be read after the list's destruction.
    int freed = 0;
    {
        TItemList list;
        Fill(list, {1, 2, 3, 4, 5}, &freed);
        list.Delete(0);
        EXPECT_EQ(freed, 1);
        EXPECT_EQ(list.Remove(list.Items(0)), 0);
        EXPECT_EQ(freed, 2);
        // The unique_ptr now owns item 3, so the count stays at 2; Clear then frees 4 and 5 and
        // brings it to 4.
        std::unique_ptr<Item> taken(list.Extract(list.Items(0)));
        EXPECT_EQ(taken->Key, 3);
        EXPECT_EQ(freed, 2);
        EXPECT_EQ(list.Extract(taken.get()), nullptr);
        EXPECT_EQ(list.Remove(taken.get()), -1);
        list.Clear();
        EXPECT_EQ(freed, 4);
        list.New(6, &freed);
    }
    EXPECT_EQ(freed, 6) << "destruction frees the rest; the extracted item died with its unique_ptr";
}

TEST(FisObjectList, NonOwningListFreesNothing)
{
    int freed = 0;
    // These live on the stack, so deleting one through the list would be invalid; the count is
    // read before they go out of scope themselves.
    Item a(1, &freed), b(2, &freed), c(3, &freed);
    {
        TItemList view(false);
        EXPECT_FALSE(view.OwnsObjects());
        view.Add(&a);
        view.Add(&b);
        view.Add(&c);
        view.Delete(0);
        view.Remove(&b);
        view.Clear();
        view.Add(&c);
    }
    EXPECT_EQ(freed, 0);
}
