// The one row of NFCE_PARAM as values: read from the database, stored by an
// insert when there is no row, else by an update of every row. The flag
// columns and their controls come from one table (VNF_NFCE_PARAM_FLAGS).
//
//   std::optional<TNfceParam> p = LerNfceParam(qry);   // nullopt: no row
//   p->MODELO_NF;                                     // "65"
//   LerNfceParamOuPadrao(qry).SERIE_NF;               // "001" while there is no row
//   GravarNfceParam(qry, *p, /*existe=*/true);
#pragma once

#include <QString>

#include <optional>

class TZQuery;

// X(column, control, cleared when the table has no row), in the order the
// save writes them.
#define VNF_NFCE_PARAM_FLAGS(X)                \
    X(CALC_PIS_COFINS, chPisCofins, false)     \
    X(ALT_PRECO, chAlteraPrecoVenda, true)     \
    X(chImportacao, chImportacao, true)        \
    X(loginauto, chLoginAuto, true)            \
    X(icmsVenda, chIcmsVenda, true)            \
    X(atualizarSistema, chAtualizar, true)     \
    X(XmlValido, chXmlValido, false)           \
    X(EnviaEmail, chEmailAut, false)           \
    X(CONTROLA_ESTOQUE, chContEstoque, true)   \
    X(MOD55, chMod55, true)                    \
    X(AjusAuto, chAjusAuto, true)

struct TNfceParam {
    QString MODELO_NF;
    QString SERIE_NF;
    int SEQUENCIA_NF = 0;
    QString PADRAO_CFOP;
    QString PADRAO_ALIQICMS;
    QString PADRAO_CST_PROD;
    QString GRUPO_IMPORTAR;
    double ALIQ_PIS = 0;     // null reads as 0
    double ALIQ_COFINS = 0;
    QString DATA_HORA_CLI;   // read only
    QString DATA_HORA_PROD;  // read only
#define VNF_FLAG_FIELD(column, control, cleared) bool column = false;
    VNF_NFCE_PARAM_FLAGS(VNF_FLAG_FIELD)
#undef VNF_FLAG_FIELD
};

// Reads " select * from NFCE_PARAM " (the first row). A flag is on exactly
// when it holds 1. Raises EZSQLException.
std::optional<TNfceParam> LerNfceParam(TZQuery &qry);
// The defaults the parameters window shows while the table has no row:
// model "65", series "001", sequence 1.
TNfceParam NfceParamPadrao();
// The row, or NfceParamPadrao() when the table has none: the values the
// parameters window loads. Raises EZSQLException.
TNfceParam LerNfceParamOuPadrao(TZQuery &qry);
// True when the table has a row. Raises EZSQLException.
bool ExisteNfceParam(TZQuery &qry);
// Inserts the row (existe false) or updates every row with the twenty
// values, all bound. Raises EZSQLException.
void GravarNfceParam(TZQuery &qry, const TNfceParam &p, bool existe);
