// TArquivosConf: the folders of a document component: where documents and
// messages are saved, the schema folder, the services-table override file,
// and the folder of one document built by CNPJ, state registration, model,
// date and literal levels.
//
//   conf.Arquivos().SepararPorCNPJ = true;
//   conf.Arquivos().SetSepararPorMes(true);
//   conf.Arquivos().AdicionarLiteral = true;
//   conf.Arquivos().GetPath("", "NFe", "11222333000181", "", march2021, "")
//       // PathSalvar + "11222333000181/202103/NFe"
#pragma once

#include "fiscal/core/date_time.h"
#include "fiscal/core/fis_component.h"

#include <QString>

#include <vector>

class TConfiguracoes;

enum TTagOrdenacaoPath { opNenhum, opCNPJ, opModelo, opData, opLiteral, opIE };

struct TOrdenacaoPathItem {
    TTagOrdenacaoPath Item = opNenhum;
};

// Settings of document downloads, which this program does not perform.
struct TDownloadConf {
    QString PathDownload;
    bool SepararPorNome = false;
};

class TArquivosConf : public TComponent {
public:
    explicit TArquivosConf(TConfiguracoes &AConfiguracoes);

    // Empty reads as the folder "Docs" (or "Schemas") beside the executable;
    // read values are trimmed and end with a path delimiter.
    QString PathSalvar();
    void SetPathSalvar(const QString &value) { FPathSalvar = value; }
    QString PathSchemas();
    void SetPathSchemas(const QString &value) { FPathSchemas = value; }
    // Empty reads as the executable's folder + WebServices.ResourceName + ".ini".
    QString IniServicos();
    void SetIniServicos(const QString &value) { FIniServicos = value; }

    bool Salvar = true;  // save documents
    bool AdicionarLiteral = false;
    bool SepararPorCNPJ = false;
    bool SepararPorIE = false;
    bool SepararPorModelo = false;
    bool SepararPorAno = false;
    // Off also turns SepararPorDia off.
    bool SepararPorMes() const { return FSepararPorMes; }
    void SetSepararPorMes(bool value);
    // On also turns SepararPorMes on.
    bool SepararPorDia() const { return FSepararPorDia; }
    void SetSepararPorDia(bool value);
    // Order of the folder levels; filled from the switches by the first GetPath.
    std::vector<TOrdenacaoPathItem> OrdenacaoPath;
    TDownloadConf DownloadDFe;

    // The folder of a document: `APath` (else PathSalvar) followed by the
    // levels of OrdenacaoPath; created when missing.
    virtual QString GetPath(const QString &APath, const QString &ALiteral, const QString &CNPJ = QString(),
                            const QString &IE = QString(), TDateTime Data = TDateTime(),
                            const QString &ModeloDescr = QString());

protected:
    TConfiguracoes &fpConfiguracoes;

private:
    QString PastaPadrao(QString &stored, const QString &folder);

    QString FPathSalvar;
    QString FPathSchemas;
    QString FIniServicos;
    bool FSepararPorMes = false;
    bool FSepararPorDia = false;
};
