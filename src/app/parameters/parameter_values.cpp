/*
 * Loads the parameters into one value and writes them back through a save whose steps are passed
 * in. Loading tolerates an unreadable group list or row and leaves that part empty. The save runs
 * its callbacks in a fixed order, so the row is built only after the keys are stored.
 * TMarcaCarregada changes the sequence in the caller's loaded value; its save is what sends it to
 * the file.
 */
#include "app/parameters/parameter_values.h"

#include "app/parameters/legacy_company.h"
#include "data/schema/param_table_step.h"
#include "fiscal/core/convert_error.h"
#include "fiscal/core/ini_file.h"
#include "fiscal/core/number_format.h"
#include "platform/db/z_query.h"
#include "platform/dbf/dbf_connection.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/regional_settings.h"

#include <exception>
#include <utility>

TParametrosCarregados CarregarParametros(const QString &arquivo, TZQuery &qry, dbf::DbfConnection &legado)
{
    TParametrosCarregados p;
    p.ini = LerParametrosIni(TMemIniFile(arquivo));
    try {
        p.grupos = LerGruposProduto(legado);
    } catch (const std::exception &) {
        // The legacy folder is optional here.
    }
    // No stored row and a failed read stay apart: the first gives the default row, the second
    // leaves linha empty.
    try {
        p.linha = LerNfceParam(qry).value_or(NfceParamPadrao());
    } catch (const std::exception &) {
        p.linha.reset();
    }
    return p;
}

QString GrupoListado(const QStringList &grupos, const QString &gravado)
{
    for (const QString &g : grupos)
        if (g.compare(gravado, Qt::CaseInsensitive) == 0)
            return g;
    return QString();
}

double TaxaExibida(double taxa)
{
    const TFormatSettings fs = RegionalSettings();
    // The same regional settings serve both directions, so the decimal sign written is the one
    // read back: 2.346 returns as 2.35.
    return StrToFloat(FormatFloat(QStringLiteral("0.00"), taxa, fs), fs);
}

void GravarParametros(TZQuery &qry, const TGravacaoParametros &g)
{
    if (g.camDBF.trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("Deve ser informado caminho onde se encontra MEMO1.DBF"));
        return;
    }
    g.passoTabela();
    const bool existe = ExisteNfceParam(qry);
    g.gravarIni();
    if (!g.crt.isEmpty()) {
        dbf::DbfConnection &legado = *g.legado;
        // Closes the legacy connection before the row is written, even when storing the CRT
        // throws.
        struct Fechar {
            dbf::DbfConnection &c;
            ~Fechar() { c.Close(); }
        } fechar{legado};
        pGravaCrtMemo1(legado, g.crt);
    }
    GravarNfceParam(qry, g.linha(), existe);
}

// Keeps references to parametros and conexFDB, so both must outlive the mark.
TMarcaCarregada::TMarcaCarregada(TParametrosCarregados &parametros, QString arquivo, TZConnection &conexFDB)
    : fParametros(parametros), fArquivo(std::move(arquivo)), fConexFDB(conexFDB)
{
}

QString TMarcaCarregada::edSeqAtuFB() const { return fParametros.ini.SeqAtu; }

void TMarcaCarregada::SetEdSeqAtuFB(const QString &text) { fParametros.ini.SeqAtu = text; }

void TMarcaCarregada::btnSalvarConfigClick()
{
    const TParametrosIni &ini = fParametros.ini;
    TZQuery qry(&fConexFDB);
    // The empty CRT skips the legacy step, so the null connection beside it is not dereferenced.
    GravarParametros(qry, {ini.camDBF,
                           [&] { pAtualizaTabelaParametros(fConexFDB, ini.HostFDB, ini.camFDB, false); },
                           [&] {
                               TIniFile arquivo(fArquivo);
                               arquivo.SetOwnerOnly(true);
                               GravarParametrosIni(arquivo, ini);
                           },
                           QString(), nullptr,
                           [&] {
                               if (!fParametros.linha)
                                   (void)StrToInt(QString()); // raises as the window's empty sequence does
                               return *fParametros.linha;
                           }});
}
