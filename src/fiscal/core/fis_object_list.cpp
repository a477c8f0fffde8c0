// The untyped part of the object lists (fis_object_list.h).
#include "fiscal/core/fis_object_list.h"

namespace {

// Returns the index so that the check fits inside a subscript; with a count of 0 every index
// raises.
int CheckIndex(int index, int count)
{
    if (index < 0 || index >= count)
        throw std::out_of_range("Argument out of range");
    return index;
}

} // namespace

TFisObjectListBase::~TFisObjectListBase() { ClearItems(); }

// A negative value would turn into a huge unsigned size, so it counts as 0.
void TFisObjectListBase::SetCapacity(int capacity) { fItems.reserve(std::max(capacity, 0)); }

void TFisObjectListBase::Drop(void *item)
{
    if (fOwnsObjects && item)
        fFree(item);
}

void *TFisObjectListBase::ItemAt(int index) const { return fItems[CheckIndex(index, Count())]; }

int TFisObjectListBase::AddItem(void *item)
{
    try {
        fItems.push_back(item);
    } catch (...) {
        // New keeps no pointer for its caller when this throws, so an owned object would leak if
        // it were not freed here.
        Drop(item);
        throw;
    }
    fIsSorted = false;
    return Count() - 1;
}

int TFisObjectListBase::IndexOfItem(const void *item) const
{
    for (int i = 0; i < Count(); ++i)
        if (fItems[i] == item)
            return i;
    return -1;
}

void TFisObjectListBase::Delete(int index)
{
    void *gone = fItems[CheckIndex(index, Count())];
    // Taken out before it is freed, so the list never holds a pointer to an object it has deleted
    // here.
    fItems.erase(fItems.begin() + index);
    Drop(gone);
}

void *TFisObjectListBase::ExtractItem(const void *item)
{
    const int index = IndexOfItem(item);
    if (index < 0)
        return nullptr;
    void *raw = fItems[index];
    fItems.erase(fItems.begin() + index);
    return raw;
}

void TFisObjectListBase::Move(int curIndex, int newIndex)
{
    CheckIndex(curIndex, Count());
    CheckIndex(newIndex, Count());
    auto first = fItems.begin();
    // Only the items between the two places shift: in A B C D, moving 0 to 2 gives B C A D, and
    // moving 2 to 0 gives C A B D.
    if (curIndex < newIndex)
        std::rotate(first + curIndex, first + curIndex + 1, first + newIndex + 1);
    else
        std::rotate(first + newIndex, first + curIndex, first + curIndex + 1);
}

void TFisObjectListBase::Exchange(int index1, int index2)
{
    std::swap(fItems[CheckIndex(index1, Count())], fItems[CheckIndex(index2, Count())]);
}

void TFisObjectListBase::ClearItems()
{
    std::vector<void *> gone;
    gone.swap(fItems);
    for (void *item : gone)
        Drop(item);
}

void TFisObjectListBase::SortItems(const std::function<bool(const void *a, const void *b)> &less)
{
    std::stable_sort(fItems.begin(), fItems.end(), less);
    fIsSorted = true;
}

int TFisObjectListBase::FindItem(const std::function<int(const void *listItem)> &compare, bool nearest) const
{
    if (!fIsSorted)
        throw std::runtime_error("Lista de Objetos não foi ordanada por chamada ao método \"Sort\"");
    int low = 0, high = Count() - 1, result = -1;
    while (result == -1 && low <= high) {
        const int mid = (low + high) / 2;
        const int cmp = compare(fItems[mid]);
        // Only exactly -1 and 1 steer the search; another value, such as 2, counts as equal.
        if (cmp == -1) {
            high = mid - 1;
        } else if (cmp == 1) {
            low = mid + 1;
        } else {
            result = mid;
            // Equal items lie side by side and those below low sort before the probe, so the walk
            // left can stop there.
            while (result > low && compare(fItems[result - 1]) == 0)
                --result;
        }
    }
    // With no match, low is the insertion place: in 10, 20, 30 a probe of 25 passes 20, stops
    // before 30 and gives 2.
    return (result == -1 && nearest) ? low : result;
}
