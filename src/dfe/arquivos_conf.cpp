/*
 * Turns the folder settings into usable paths. The getters fill an empty setting with a place
 * beside the executable and keep it, so reading a path can change the object's state. GetPath
 * starts from a given folder or from PathSalvar, fixes the order of the levels once in
 * OrdenacaoPath, appends the levels one by one and creates the folder.
 */
#include "dfe/arquivos_conf.h"

#include "dfe/configuracoes.h"
#include "dfe/dfe_ssl.h"
#include "dfe/fis_dfe.h"
#include "fiscal/util/fis_util_file.h"
#include "fiscal/util/fis_util_text.h"
#include "fiscal/validation/tax_id_validation.h"

#include <QDir>

TArquivosConf::TArquivosConf(TConfiguracoes &AConfiguracoes)
    : TComponent(&AConfiguracoes), fpConfiguracoes(AConfiguracoes)
{
    SetName(QStringLiteral("ArquivosConf"));
    SetSubComponent(true);
}

QString TArquivosConf::PastaPadrao(QString &stored, const QString &folder)
{
    // A configuration without an owner, or with one being designed, gets no default: its empty
    // setting stays empty.
    if (stored.isEmpty() && fpConfiguracoes.Owner() && !fpConfiguracoes.Owner()->IsDesigning())
        stored = FisUtil::ApplicationPath() + folder;
    // Written back to the field, so the next read starts from the trimmed value with its
    // delimiter.
    stored = FisUtil::PathWithDelim(stored.trimmed());
    return stored;
}

QString TArquivosConf::PathSalvar()
{
    return PastaPadrao(FPathSalvar, QStringLiteral("Docs"));
}

QString TArquivosConf::PathSchemas()
{
    return PastaPadrao(FPathSchemas, QStringLiteral("Schemas"));
}

QString TArquivosConf::IniServicos()
{
    if (FIniServicos.isEmpty() && fpConfiguracoes.Owner() && !fpConfiguracoes.Owner()->IsDesigning())
        FIniServicos = FisUtil::ApplicationPath() + fpConfiguracoes.WebServices().ResourceName +
                       QStringLiteral(".ini");
    return FIniServicos;
}

void TArquivosConf::SetSepararPorMes(bool value)
{
    FSepararPorMes = value;
    // GetPath adds the day inside its month branch, so a day switch left on without the month
    // would add nothing.
    if (!value)
        FSepararPorDia = false;
}

void TArquivosConf::SetSepararPorDia(bool value)
{
    FSepararPorDia = value;
    if (value)
        FSepararPorMes = true;
}

QString TArquivosConf::GetPath(const QString &APath, const QString &ALiteral, const QString &CNPJ,
                               const QString &IE, TDateTime Data, const QString &ModeloDescr)
{
    QString dir = APath.isEmpty() ? PathSalvar() : APath;

    // Filled once: a switch turned on after the first call adds no entry. The opData branch still
    // reads the date switches on each call.
    if (OrdenacaoPath.empty()) {
        auto add = [this](TTagOrdenacaoPath tag) { OrdenacaoPath.push_back(TOrdenacaoPathItem{tag}); };
        if (SepararPorCNPJ)
            add(opCNPJ);
        if (SepararPorIE)
            add(opIE);
        if (SepararPorModelo)
            add(opModelo);
        if (SepararPorAno || FSepararPorMes || FSepararPorDia)
            add(opData);
        if (AdicionarLiteral)
            add(opLiteral);
    }

    // The delimiter goes in front of a name, never after it, so the path ends with one just when
    // the start did and no level followed, or when the last name was empty.
    auto level = [&dir](const QString &name) {
        if (!dir.endsWith(u'/'))
            dir += u'/';
        dir += name;
    };

    TFisDFe *dfe = fpConfiguracoes.DFe();
    for (const TOrdenacaoPathItem &item : OrdenacaoPath) {
        switch (item.Item) {
        case opCNPJ: {
            QString digits = FisValidador::LimparCNPJouCPF(CNPJ);
            // Without a CNPJ from the caller the certificate's is used; when that has no digits
            // either, the level is left out.
            if (digits.isEmpty() && dfe)
                digits = FisValidador::LimparCNPJouCPF(dfe->SSL().CertCNPJ());
            if (!digits.isEmpty())
                level(digits);
            break;
        }
        case opIE: {
            const QString digits = FisUtil::OnlyNumber(IE);
            if (!digits.isEmpty())
                level(digits);
            break;
        }
        case opModelo:
            level(!ModeloDescr.isEmpty() || !dfe ? ModeloDescr : dfe->GetNomeModeloDFe());
            break;
        case opData: {
            // A zero date stands for none given and is replaced by the current one.
            const TDateTime d = Data.Value == 0 ? Now() : Data;
            int y = 0, m = 0, day = 0;
            DecodeDate(d, y, m, day);
            if (SepararPorAno)
                level(FisUtil::IntToStrZero(y, 4));
            if (FSepararPorMes) {
                // For 15 March 2021 the year, month and day switches give "2021/03/15"; without
                // the year switch the month carries it, "202103/15".
                if (SepararPorAno)
                    level(FisUtil::IntToStrZero(m, 2));
                else
                    level(FisUtil::IntToStrZero(y, 4) + FisUtil::IntToStrZero(m, 2));
                if (FSepararPorDia)
                    level(FisUtil::IntToStrZero(day, 2));
            }
            break;
        }
        case opLiteral:
            // Not repeated when it is already the last level.
            if (!ALiteral.isEmpty() && !dir.endsWith(ALiteral) && !dir.endsWith(ALiteral + u'/'))
                level(ALiteral);
            break;
        case opNenhum:
            break;
        }
    }

    QDir().mkpath(dir);
    return dir;
}
