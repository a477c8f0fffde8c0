// The parameters as values, for the code that needs them without showing
// the parameters window (the start-up): the settings keys, the parameter row
// and the product groups of the legacy folder as the window loads them,
// what the window shows of them, and the window's save.
//
//   TParametrosCarregados p = CarregarParametros(SettingsFileName(), qry, dmConexao->adConexao);
//   GrupoListado(p.grupos, p.linha->GRUPO_IMPORTAR);   // "01 - BEBIDAS" as listed; "" when not
//   TMarcaCarregada marca(p, SettingsFileName(), dmConexao->conexFDB);
//   pAtualizaFB(qryAtuBD, marca);            // the steps, then SeqAtu and the row stored
#pragma once

#include "app/parameters/nfce_param.h"
#include "app/parameters/parameter_keys.h"
#include "data/schema/schema_upgrade.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TZConnection;
class TZQuery;
namespace dbf {
class DbfConnection;
}

struct TParametrosCarregados {
    TParametrosIni ini;
    // The row as stored (NfceParamPadrao() while the table has none);
    // nullopt when it could not be read.
    std::optional<TNfceParam> linha;
    QStringList grupos;   // the legacy folder's product groups; none when it cannot be read
};

// The settings keys of the file arquivo, the row read through qry and the
// product groups of the legacy folder.
TParametrosCarregados CarregarParametros(const QString &arquivo, TZQuery &qry, dbf::DbfConnection &legado);
// The stored product group as the window's list shows it: the group of
// grupos equal to it but for case; empty when none is.
QString GrupoListado(const QStringList &grupos, const QString &gravado);
// A rate as the window shows it and reads it back: to two places.
double TaxaExibida(double taxa);

// The steps of the window's save, in its order: refused with "Deve ser
// informado caminho onde se encontra MEMO1.DBF" when camDBF is blank; then
// the parameter-table step, the row's existence (the database's error when
// it cannot be opened: nothing is written), the settings keys, the issuer's
// CRT into the legacy company record when given, and the row, built after
// the keys. Raises the error that stopped it.
struct TGravacaoParametros {
    QString camDBF;
    std::function<void()> passoTabela;
    std::function<void()> gravarIni;
    QString crt;
    dbf::DbfConnection *legado = nullptr;   // where the CRT goes
    std::function<TNfceParam()> linha;
};
void GravarParametros(TZQuery &qry, const TGravacaoParametros &g);

// The schema upgrade's mark over loaded values: SeqAtu, and the window's
// save with them: the settings keys into arquivo and the row as it was read
// (a row that could not be read stops the save after the keys, as the
// window's empty sequence does).
class TMarcaCarregada : public TMarcaAtualizacao {
public:
    TMarcaCarregada(TParametrosCarregados &parametros, QString arquivo, TZConnection &conexFDB);
    QString edSeqAtuFB() const override;
    void SetEdSeqAtuFB(const QString &text) override;
    void btnSalvarConfigClick() override;

private:
    TParametrosCarregados &fParametros;
    QString fArquivo;
    TZConnection &fConexFDB;
};
