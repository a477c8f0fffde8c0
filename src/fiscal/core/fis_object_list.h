// TFisObjectList: the owning list under every repeating group of the document
// model, the engine's answer lists and the municipality lookup. An ordinary
// owning list plus a sorted flag, a sort by the caller's comparison and a
// binary search that refuses to run when objects were added since the last sort.
// The list's work is compiled once over untyped items (fis_object_list.cpp);
// per item type only one-line casts and the item's deleter remain, so that a
// header of many list types costs no vector and owner instantiations each.
//
//   class TDetCollection : public TFisObjectList<TDetCollectionItem> {};
//   TDetCollection det;                 // owns its items
//   det.New()->Prod.cProd = "1";        // creates, appends, returns the item
//   det.Sort(byCode);
//   int i = det.FindObject(probe, byCode, true);
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

// The untyped part of every object list: the items, whether they are owned,
// the sorted flag.
class TFisObjectListBase {
public:
    TFisObjectListBase(const TFisObjectListBase &) = delete;
    TFisObjectListBase &operator=(const TFisObjectListBase &) = delete;

    int Count() const { return int(fItems.size()); }
    int Capacity() const { return int(fItems.capacity()); }
    void SetCapacity(int capacity);
    bool OwnsObjects() const { return fOwnsObjects; }
    void SetOwnsObjects(bool value) { fOwnsObjects = value; }
    // True only between a Sort and the next Add.
    bool IsSorted() const { return fIsSorted; }

    // Each raises std::out_of_range for an index outside 0 .. Count-1.
    void Delete(int index);
    void Move(int curIndex, int newIndex);
    void Exchange(int index1, int index2);

protected:
    TFisObjectListBase(bool ownsObjects, void (*free)(void *)) : fFree(free), fOwnsObjects(ownsObjects) {}
    // Frees the objects it holds when it owns them.
    ~TFisObjectListBase();

    // Raises std::out_of_range for an index outside 0 .. Count-1.
    void *ItemAt(int index) const;
    // Appends the object and clears the sorted flag; its index. An object
    // that cannot be appended is freed when the list owns its objects.
    int AddItem(void *item);
    int IndexOfItem(const void *item) const;
    void *ExtractItem(const void *item);
    // Removes all objects (freed when owned); the sorted flag stays as it was.
    void ClearItems();
    void *const *Data() const { return fItems.data(); }
    // Sorts stably by `less` and sets the sorted flag.
    void SortItems(const std::function<bool(const void *a, const void *b)> &less);
    // The binary search of FindObject; `compare` gives the probe against an item.
    int FindItem(const std::function<int(const void *listItem)> &compare, bool nearest) const;

    bool fIsSorted = false;

private:
    void Drop(void *item);

    std::vector<void *> fItems;
    void (*fFree)(void *);
    bool fOwnsObjects;
};

template <class T>
class TFisObjectList : public TFisObjectListBase {
public:
    // Called with the probe item first and a list item second: -1 when the
    // probe sorts before it, 1 when after, 0 when equal (exactly these values).
    using TComparer = std::function<int(const T &item, const T &listItem)>;

    // The list frees the objects it loses (delete, remove, clear,
    // destruction) only when `FreeObjects` is true.
    explicit TFisObjectList(bool FreeObjects = true) : TFisObjectListBase(FreeObjects, &Free) {}
    virtual ~TFisObjectList() = default;

    // Raises std::out_of_range for an index outside 0 .. Count-1.
    T *Items(int index) const { return static_cast<T *>(ItemAt(index)); }
    T &operator[](int index) const { return *Items(index); }

    // Appends the object (taken over when the list owns its objects) and
    // clears the sorted flag; returns its index.
    int Add(T *AObject) { return AddItem(AObject); }
    int Add(std::unique_ptr<T> AObject) { return Add(AObject.release()); }
    // Creates an item, appends it and returns it.
    template <class... Args>
    T *New(Args &&...args)
    {
        T *raw = new T(std::forward<Args>(args)...);
        AddItem(raw);
        return raw;
    }

    int IndexOf(const T *AObject) const { return IndexOfItem(AObject); }
    // Deletes the first occurrence; its former index, or -1.
    int Remove(T *AObject)
    {
        const int index = IndexOf(AObject);
        if (index >= 0)
            Delete(index);
        return index;
    }
    // Takes the first occurrence out without freeing it; nullptr when absent.
    T *Extract(T *AObject) { return static_cast<T *>(ExtractItem(AObject)); }
    // Removes all objects (freed when owned); the sorted flag stays as it was.
    virtual void Clear() { ClearItems(); }

    // Sorts with the comparison and sets the sorted flag.
    void Sort(const TComparer &AComparer)
    {
        SortItems([&](const void *a, const void *b) {
            return AComparer(*static_cast<const T *>(a), *static_cast<const T *>(b)) < 0;
        });
    }

    // Binary search with the comparison that sorted the list: the lowest index
    // of the items equal to `Item`; when none, -1, or with `Nearest` the index
    // at which `Item` would be inserted. Raises std::runtime_error when the
    // list is not flagged sorted.
    int FindObject(const T &Item, const TComparer &AComparer, bool Nearest) const
    {
        return FindItem([&](const void *listItem) { return AComparer(Item, *static_cast<const T *>(listItem)); },
                        Nearest);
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
        explicit const_iterator(void *const *it) : fIt(it) {}
        T &operator*() const { return *static_cast<T *>(*fIt); }
        T *operator->() const { return static_cast<T *>(*fIt); }
        const_iterator &operator++() { ++fIt; return *this; }
        const_iterator operator++(int) { const_iterator old = *this; ++fIt; return old; }
        bool operator==(const const_iterator &other) const { return fIt == other.fIt; }
    private:
        void *const *fIt = nullptr;
    };
    const_iterator begin() const { return const_iterator(Data()); }
    const_iterator end() const { return const_iterator(Data() + Count()); }

private:
    static void Free(void *item) { delete static_cast<T *>(item); }
};
