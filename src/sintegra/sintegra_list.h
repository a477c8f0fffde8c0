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

#include <memory>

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

// A list searched, first to last, for a record of the same key before each
// Add: a record whose key is listed is freed at once and the index of the
// listed one returned (the first record of a key wins); otherwise appended.
template <class R, auto Key>
class TSintegraUniqueList : public TSintegraList<R> {
public:
    int Add(R *record)
    {
        std::unique_ptr<R> owned(record);
        for (int i = 0; i < this->Count(); ++i) {
            R *listed = this->Items(i);
            if (listed == record) {
                (void)owned.release();
                return i;
            }
            if (listed->*Key == record->*Key)
                return i;
        }
        return TSintegraList<R>::Add(owned.release());
    }
    int Add(std::unique_ptr<R> record) { return Add(record.release()); }
    // Records come in through Add, which holds the rule.
    template <class... Args>
    R *New(Args &&...) = delete;
};

} // namespace Sintegra
