// The items of a document (`Det`): each item holds its product and taxes.
//
//   TDetCollectionItem *item = nfe.Det.New();
//   item->Prod.nItem = nfe.Det.Count();
//   item->Prod.vProd = Currency(10);
//   item->Imposto.ICMS.vBC = item->Prod.vProd;
#pragma once

#include "nfe/model/nfe_prod.h"
#include "nfe/model/nfe_taxes.h"

#include "fiscal/core/currency.h"
#include "fiscal/core/fis_object_list.h"

#include <QString>

#include <optional>

// One item (det).
struct TDetCollectionItem {
    TProd Prod;
    TImposto Imposto;
    Currency pDevol;     // returned goods group written only when above zero
    Currency vIPIDevol;
    QString infAdProd;
    std::optional<Currency> vItem;   // VB01; absent: not written
};

class TDetCollection : public TFisObjectList<TDetCollectionItem> {};
