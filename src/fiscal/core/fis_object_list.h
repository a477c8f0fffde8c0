// TFisObjectList: the owning list under every repeating group of the document
// model, the engine's answer lists and the municipality lookup. An ordinary
// owning list plus a sorted flag, a sort by the caller's comparison and a
// binary search that refuses to run when objects were added since the last sort.
//
//   class TDetCollection : public TFisObjectList<TDetCollectionItem> {};
//   TDetCollection det;                 // owns its items
//   det.New()->Prod.cProd = "1";        // creates, appends, returns the item
//   det.Sort(byCode);
//   int i = det.FindObject(probe, byCode, true);
#pragma once

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

template <class T>
class TFisObjectList {
public:
    // Called with the probe item first and a list item second: -1 when the
    // probe sorts before it, 1 when after, 0 when equal (exactly these values).
    using TComparer = std::function<int(const T &item, const T &listItem)>;

    // The list frees the objects it loses (delete, remove, clear,
    // destruction) only when `FreeObjects` is true.
    explicit TFisObjectList(bool FreeObjects = true) : fOwnsObjects(FreeObjects) {}
    TFisObjectList(const TFisObjectList &) = delete;
    TFisObjectList &operator=(const TFisObjectList &) = delete;
    virtual ~TFisObjectList() { Drop(fItems); }

    int Count() const { return int(fItems.size()); }
    int Capacity() const { return int(fItems.capacity()); }
    void SetCapacity(int capacity) { fItems.reserve(std::max(capacity, 0)); }
    bool OwnsObjects() const { return fOwnsObjects; }
    void SetOwnsObjects(bool value) { fOwnsObjects = value; }
    // True only between a Sort and the next Add.
    bool IsSorted() const { return fIsSorted; }

    // Raises std::out_of_range for an index outside 0 .. Count-1.
    T *Items(int index) const { return fItems.at(CheckIndex(index)).get(); }
    T &operator[](int index) const { return *Items(index); }

    // Appends the object (taken over when the list owns its objects) and
    // clears the sorted flag; returns its index.
    int Add(T *AObject)
    {
        fItems.emplace_back(AObject);
        fIsSorted = false;
        return Count() - 1;
    }
    int Add(std::unique_ptr<T> AObject) { return Add(AObject.release()); }
    // Creates an item, appends it and returns it.
    template <class... Args>
    T *New(Args &&...args)
    {
        auto item = std::make_unique<T>(std::forward<Args>(args)...);
        T *raw = item.get();
        Add(std::move(item));
        return raw;
    }

    int IndexOf(const T *AObject) const
    {
        for (int i = 0; i < Count(); ++i)
            if (fItems[i].get() == AObject)
                return i;
        return -1;
    }
    void Delete(int index)
    {
        std::unique_ptr<T> gone = std::move(fItems.at(CheckIndex(index)));
        fItems.erase(fItems.begin() + index);
        Drop(gone);
    }
    // Deletes the first occurrence; its former index, or -1.
    int Remove(T *AObject)
    {
        const int index = IndexOf(AObject);
        if (index >= 0)
            Delete(index);
        return index;
    }
    // Takes the first occurrence out without freeing it; nullptr when absent.
    T *Extract(T *AObject)
    {
        const int index = IndexOf(AObject);
        if (index < 0)
            return nullptr;
        T *raw = fItems[index].release();
        fItems.erase(fItems.begin() + index);
        return raw;
    }
    void Move(int curIndex, int newIndex)
    {
        CheckIndex(curIndex);
        CheckIndex(newIndex);
        auto first = fItems.begin();
        if (curIndex < newIndex)
            std::rotate(first + curIndex, first + curIndex + 1, first + newIndex + 1);
        else
            std::rotate(first + newIndex, first + curIndex, first + curIndex + 1);
    }
    void Exchange(int index1, int index2)
    {
        std::swap(fItems.at(CheckIndex(index1)), fItems.at(CheckIndex(index2)));
    }
    // Removes all objects (freed when owned); the sorted flag stays as it was.
    virtual void Clear() { Drop(fItems); }

    // Sorts with the comparison and sets the sorted flag.
    void Sort(const TComparer &AComparer)
    {
        std::stable_sort(fItems.begin(), fItems.end(),
                         [&](const auto &a, const auto &b) { return AComparer(*a, *b) < 0; });
        fIsSorted = true;
    }

    // Binary search with the comparison that sorted the list: the lowest index
    // of the items equal to `Item`; when none, -1, or with `Nearest` the index
    // at which `Item` would be inserted. Raises std::runtime_error when the
    // list is not flagged sorted.
    int FindObject(const T &Item, const TComparer &AComparer, bool Nearest) const
    {
        if (!fIsSorted)
            throw std::runtime_error("Lista de Objetos não foi ordanada por chamada ao método \"Sort\"");
        int low = 0, high = Count() - 1, result = -1;
        while (result == -1 && low <= high) {
            const int mid = (low + high) / 2;
            const int cmp = AComparer(Item, *fItems[mid]);
            if (cmp == -1) {
                high = mid - 1;
            } else if (cmp == 1) {
                low = mid + 1;
            } else {
                result = mid;
                while (result > low && AComparer(Item, *fItems[result - 1]) == 0)
                    --result;
            }
        }
        return (result == -1 && Nearest) ? low : result;
    }

    // Range-for over the items, as references.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = T *;
        using reference = T &;
        const_iterator() = default;
        explicit const_iterator(typename std::vector<std::unique_ptr<T>>::const_iterator it) : fIt(it) {}
        T &operator*() const { return **fIt; }
        T *operator->() const { return fIt->get(); }
        const_iterator &operator++() { ++fIt; return *this; }
        const_iterator operator++(int) { const_iterator old = *this; ++fIt; return old; }
        bool operator==(const const_iterator &other) const { return fIt == other.fIt; }
    private:
        typename std::vector<std::unique_ptr<T>>::const_iterator fIt;
    };
    const_iterator begin() const { return const_iterator(fItems.cbegin()); }
    const_iterator end() const { return const_iterator(fItems.cend()); }

protected:
    bool fIsSorted = false;

private:
    int CheckIndex(int index) const
    {
        if (index < 0 || index >= Count())
            throw std::out_of_range("Argument out of range");
        return index;
    }
    // Lets go of objects the list no longer holds, freeing them only when owned.
    void Drop(std::unique_ptr<T> &p)
    {
        if (!fOwnsObjects)
            (void)p.release();
        p.reset();
    }
    void Drop(std::vector<std::unique_ptr<T>> &items)
    {
        std::vector<std::unique_ptr<T>> gone;
        gone.swap(items);
        for (auto &p : gone)
            Drop(p);
    }

    std::vector<std::unique_ptr<T>> fItems;
    bool fOwnsObjects;
};
