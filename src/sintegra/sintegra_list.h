// The owning record lists of the Sintegra writer: an object list with the
// indexed access of the lists (Objects, SetObjects), and the lists that keep
// the first record of a key and drop the ones that repeat it.
//
//   TRegistros75 lista;                              // a TSintegraUniqueList on Codigo
//   auto *r = new TRegistro75; r->Codigo = u"A1"_s;
//   lista.Add(r);                                    // 0
//   auto *again = new TRegistro75; again->Codigo = u"A1"_s;
//   lista.Add(again);                                // 0: again is freed, the first one stays
#pragma once

#include "fiscal/core/fis_object_list.h"

#include <QHash>

#include <memory>
#include <type_traits>
#include <utility>

namespace Sintegra {

template <class R>
class TSintegraList : public TFisObjectList<R> {
public:
    // The record at a zero-based index; std::out_of_range outside the list.
    R *Objects(int index) const { return this->Items(index); }
    // Puts the record at the index in place of the one there, which the list frees.
    void SetObjects(int index, R *record)
    {
        if (this->Items(index) == record)
            return;
        this->Delete(index);
        this->Add(record);
        this->Move(this->Count() - 1, index);
    }
};

// A list that keeps the first record of a key: Add frees a record whose key
// is listed and returns the index of the listed one; otherwise it appends.
// The keys are looked up in an index (key to position) rather than by a scan
// of the list; the index is checked at each hit and made again after any
// change of the list but Add, so that it always gives the first record of
// the key from the first to the last (a sort, a move or a deletion is seen
// at the next Add). A record's key is not changed once it is in the list.
template <class R, auto Key>
class TSintegraUniqueList : public TSintegraList<R> {
    using Base = TSintegraList<R>;
    using K = std::remove_cvref_t<decltype(std::declval<R &>().*Key)>;

public:
    int Add(R *record)
    {
        std::unique_ptr<R> owned(record);
        const int listed = Listed(record->*Key);
        if (listed >= 0) {
            if (this->Items(listed) == record)
                (void)owned.release();
            return listed;
        }
        const int index = Base::Add(owned.release());
        fIndex.insert(this->Items(index)->*Key, index);
        return index;
    }
    int Add(std::unique_ptr<R> record) { return Add(record.release()); }
    // Records come in through Add, which holds the rule.
    template <class... Args>
    R *New(Args &&...) = delete;

    // A record put in place of another: the index is made again at the next Add.
    void SetObjects(int index, R *record)
    {
        Base::SetObjects(index, record);
        fIndex.clear();
    }
    void Clear() override
    {
        Base::Clear();
        fIndex.clear();
    }

private:
    // The index of the first record of the key, or -1.
    int Listed(const K &key)
    {
        if (fIndex.size() != this->Count())
            Reindex();
        const auto it = fIndex.constFind(key);
        if (it == fIndex.cend())
            return -1;
        if (*it < this->Count() && this->Items(*it)->*Key == key)
            return *it;
        Reindex(); // the list was changed in place (Delete, Move, Exchange)
        return fIndex.value(key, -1);
    }
    void Reindex()
    {
        fIndex.clear();
        fIndex.reserve(this->Count());
        for (int i = 0; i < this->Count(); ++i)
            if (const K &key = this->Items(i)->*Key; !fIndex.contains(key))
                fIndex.insert(key, i);
    }

    QHash<K, int> fIndex;
};

} // namespace Sintegra
