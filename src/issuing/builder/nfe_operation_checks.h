// What a stored NF-e note's items must agree on before the note is built:
// each item's CFOP with the destination of the operation (idDest, from the
// recipient's state), and an item of CST 20 or 70 with its reduction of the
// ICMS base. Each fault names the item and its product, in Portuguese.
//
//   FalhasOperacaoNFe(nota, ctx);
//   // {"ITEM 1: CFOP 5102 É DE OPERAÇÃO INTERNA E O DESTINATÁRIO É DE OUTRA UF ...",
//   //  "ITEM 2: PRODUTO 7 (PARAFUSO) COM CST 020 SEM A REDUÇÃO DA BASE DO ICMS: INFORME-A NO CADASTRO DO PRODUTO"}
//   FaltaReducaoDaBase("3", "070", Currency(), "7", "PARAFUSO");   // "PRODUTO 7 (PARAFUSO) COM CST 070 ..."
#pragma once

#include "fiscal/core/currency.h"

#include <QStringList>

struct TContextoNFe;
struct TNotaNFe;

QStringList FalhasOperacaoNFe(const TNotaNFe &nota, const TContextoNFe &ctx);

// The fault of a product whose CST (normal regime, crt other than "1") is
// 20 or 70 with no reduction of the ICMS base, naming it; empty otherwise.
QString FaltaReducaoDaBase(const QString &crt, const QString &cst, Currency reducao, const QString &codigo,
                           const QString &descricao);
