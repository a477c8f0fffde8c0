/*
 * Imports the NFC-e XML files of a folder into the sales tables. For each file, btGerarClick has
 * pLeituraXML load its documents into FisNFe and show them in the tree. Each document is then
 * copied into Nota, fItens and fPag, judged by fVerificaNota, and written by pGravaBd if accepted.
 * Those three members and vAtualizar hold the current document, so the steps depend on this order.
 * pGravaBd either updates the header of a known note or inserts header, items and payments, within
 * one transaction.
 */
#include "issuing/tools/frm_imp_xml_nfce.h"

#include "data/stock_movement.h"
#include "fiscal/core/fis_consts.h"
#include "fiscal/core/number_format.h"
#include "fiscal/core/scope_guard.h"
#include "issuing/reading/file_list.h"
#include "issuing/reading/nfe_file_load.h"
#include "issuing/reading/nfe_tree.h"
#include "issuing/tools/nfce_import_rules.h"
#include "issuing/tools/tool_window.h"
#include "nfe/engine/fis_nfe.h"
#include "nfe/engine/nota_fiscal.h"
#include "nfe/engine/notas_fiscais.h"
#include "platform/dataset/client_data_set.h"
#include "platform/db/z_connection.h"
#include "platform/db/z_query.h"
#include "platform/ui/edits.h"
#include "platform/ui/error_report.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/window_helpers.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

// Date and time go to separate columns, so a TDateTime is split by these two.
QDate Data(TDateTime t) { return ToQDateTime(t).date(); }
QTime Hora(TDateTime t) { return ToQDateTime(t).time(); }

// A number of cdsItens into its parameter: its text read back, null when empty.
void Numero(TZQuery &q, const char *parametro, const QString &texto)
{
    // An empty text becomes null and not 0, so a value the XML lacks stays distinct from a zero.
    // The text is read with FormatSettings, whose decimal separator must be the one cdsItens was
    // filled with.
    if (texto.trimmed().isEmpty())
        q.ParamByName(QLatin1String(parametro)).Clear();
    else
        q.ParamByName(QLatin1String(parametro)).SetAsFloat(StrToFloat(texto, FormatSettings));
}

// Blanks count as missing, the same as null.
bool Preenchido(const TZField &f) { return !f.IsNull() && !f.AsString().trimmed().isEmpty(); }

} // namespace

TfrmImpXmlNFCe::TfrmImpXmlNFCe(TZConnection &conexao, QWidget *owner)
    : QDialog(owner), fConexao(conexao), FisNFe(std::make_unique<TFisNFe>(nullptr)),
      fItens(std::make_unique<TClientDataSet>(QStringLiteral("cdsItens"))),
      fPag(std::make_unique<TClientDataSet>(QStringLiteral("cdsPag")))
{
    MontarJanela();
}

// Defined here, where the classes held by the unique_ptr members are complete, as deleting them
// requires.
TfrmImpXmlNFCe::~TfrmImpXmlNFCe() = default;

void TfrmImpXmlNFCe::MontarJanela()
{
    setObjectName(QStringLiteral("TfrmImpXmlNFCe"));
    IniciaJanelaFerramenta(this, QStringLiteral("IMPORTAR ARQUIVOS XML"));
    resize(640, 520);
    edDirXML = new QLineEdit(this);
    SetUpperCase(edDirXML);
    btGerar = NewButton(QStringLiteral("IMPORTAR"), this);
    btClose = NewButton(QStringLiteral("FECHAR"), this);
    trvwNFe = new QTreeWidget(this);
    trvwNFe->setHeaderHidden(true);

    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("DIR. XML"), this));
    linha->addWidget(edDirXML, 1);
    linha->addWidget(btGerar);
    linha->addWidget(btClose);
    // As no layout is created here, IniciaJanelaFerramenta must already have installed a
    // QVBoxLayout.
    auto *layout = qobject_cast<QVBoxLayout *>(this->layout());
    layout->addLayout(linha);
    layout->addWidget(trvwNFe, 1);

    connect(btGerar, &QPushButton::clicked, this, Guarded([this] { btGerarClick(); }));
    connect(btClose, &QPushButton::clicked, this, [this] { btCloseClick(); });
}

void TfrmImpXmlNFCe::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CenterOnOwner(this);
}

void TfrmImpXmlNFCe::btCloseClick() { close(); }

int TfrmImpXmlNFCe::fListarArquivos(const QString &Mascara, QStringList &Lista, bool IncluirCaminho,
                                    bool IncluirDiretorios, bool IncluirPontos)
{
    // The leading :: picks the free function; without it the method would call itself without end.
    return ::fListarArquivos(Mascara, Lista, IncluirCaminho, IncluirDiretorios, IncluirPontos);
}

QString TfrmImpXmlNFCe::fObterNomeXML(const QString &Caminho) { return ::fObterNomeXML(Caminho); }

// Files are handled one after another. A file that cannot be read, or a note that is declined, is
// passed over and the rest still run.
void TfrmImpXmlNFCe::btGerarClick()
{
    trvwNFe->clear();
    // Kept in a member because pGravaBd later builds the stored XML path from it.
    fPasta = fCaminhoReal(edDirXML->text());
    QStringList arquivos;
    if (fListarArquivos(fCamXML(fPasta, QStringLiteral("*.XML")), arquivos, true, false, false) == 0)
        return;
    // Closes both tables however the loop ends, also when a write raises an error halfway through
    // the files.
    TScopeExit fecha([this] {
        fItens->Close();
        fPag->Close();
    });
    for (const QString &arquivo : arquivos) {
        const int lidas = pLeituraXML(arquivo);
        // Each document of a file is a note of its own, with its own items and payments.
        for (int i = 0; i < lidas; ++i) {
            // The tables are prepared again for each document, so that items and payments of the
            // one before do not end up in this note.
            CriaTabelasImportacao(*fItens, *fPag);
            Nota = LeNotaImportada(FisNFe->NotasFiscais()->Items(i).NFe(), *fItens, *fPag);
            // The order matters twice: fVerificaNota reads the status from Nota, filled just
            // above, and sets vAtualizar, by which pGravaBd chooses between update and insert.
            if (fVerificaNota(Nota.vNF, Nota.vSerie))
                pGravaBd(arquivo);
        }
    }
}

// Returns how many documents were loaded, 0 for a file that could not be used. The documents stay
// in FisNFe, where btGerarClick fetches them by index.
int TfrmImpXmlNFCe::pLeituraXML(const QString &Arquivo)
{
    TNotasFiscais &notas = *FisNFe->NotasFiscais();
    try {
        if (!fCarregaNotas(notas, Arquivo))
            return 0;
    } catch (const std::exception &e) {
        // Documents loaded before the error are dropped, so a half-read file leaves nothing
        // behind. The error is shown and 0 lets the caller move on to the next file.
        notas.Clear();
        ShowFailure(QStringLiteral("Arquivo NFe Inválido"), e);
        return 0;
    }
    TArvoreNFe arvore;
    arvore.MostraCEST = false;
    arvore.IgualEmTodos = true;
    for (int i = 0; i < notas.Count(); ++i)
        arvore.Monta(notas.Items(i).NFe(), *trvwNFe);
    return notas.Count();
}

// Decides whether the current note is to be written, and notes in vAtualizar whether its number
// and series are already stored. A stored note is offered again if its sending data are incomplete
// and the XML has a known result; a new one is offered with any result. The question comes last,
// so a note ruled out by the other tests does not prompt the user.
bool TfrmImpXmlNFCe::fVerificaNota(int numero, int serie)
{
    TZQuery qryComandoFB(&fConexao);
    // With several rows of the same number and series, the one with the lowest CODIGO is examined.
    qryComandoFB.SQL.Add(QStringLiteral("select CAM_XML, CHAVE_NF, PROT_NF, DT_ENVIO, HORA_ENVIO, NUMERO_NF "
                                        "from NFCE_CAPA where NUMERO_NF = :NUMERO and SERIE_NF = :SERIE "
                                        "order by CODIGO"));
    qryComandoFB.ParamByName("NUMERO").SetAsInteger(numero);
    qryComandoFB.ParamByName("SERIE").SetAsString(QString::number(serie));
    qryComandoFB.Open();
    // These are the tax authority's result codes: 100 for an authorised note and 101 for an
    // approved cancellation.
    const bool conhecido = Nota.vStatus == 100 || Nota.vStatus == 101;
    auto pergunta = [] {
        return MessageBox(QStringLiteral("Deseja Importar NFCE agora?"), QStringLiteral("Atenção"), mtWarning,
                          {mbYes, mbNo}) != mrNo;
    };
    vAtualizar = !qryComandoFB.IsEmpty();
    if (vAtualizar) {
        // One empty column is enough to make the stored note incomplete. The XML path counts here
        // too, so a note with key, protocol, date and time but no path is offered for import.
        bool completa = qryComandoFB.FieldByName("NUMERO_NF").AsInteger() > 0;
        for (const char *c : {"CAM_XML", "CHAVE_NF", "PROT_NF", "DT_ENVIO", "HORA_ENVIO"})
            completa = completa && Preenchido(qryComandoFB.FieldByName(QLatin1String(c)));
        return !completa && conhecido && pergunta();
    }
    // For a new note this is a notice; the user can still choose to import it.
    if (!conhecido)
        ShowMessage(QStringLiteral("Mão COnfirmada na Receita!"));
    return pergunta();
}

void TfrmImpXmlNFCe::pGravaBd(const QString &Arquivo)
{
    // An unknown status is reported but does not stop the writing. The message comes before the
    // transaction begins, so none is open while the box waits for the user.
    const QString status = fStatusNF(Nota.vStatus);
    if (!fStatusConhecido(Nota.vStatus))
        ShowMessage(QString::number(Nota.vStatus) + QStringLiteral(" - STATUS DESCONHECIDO"));
    const QString camXML = fCamXML(fPasta, Arquivo);
    // The note is written whole or not at all.
    // The sale's goods leave the shelf, or come back, as the status it gets says.
    TZTransaction transacao(fConexao);
    if (vAtualizar) {
        // Number and series select the same rows as the update in pAtualizaCapa, and the two
        // conditions must be changed together. For a note already stored, items and payments are
        // left as they are.
        TZQuery vendas(&fConexao);
        vendas.SQL.Add(QStringLiteral("select CODIGO from NFCE_CAPA where NUMERO_NF = :N and SERIE_NF = :S"));
        vendas.ParamByName("N").SetAsInteger(Nota.vNF);
        vendas.ParamByName("S").SetAsString(QString::number(Nota.vSerie));
        vendas.Open();
        QList<int> codigos;
        for (vendas.First(); !vendas.Eof(); vendas.Next())
            codigos << int(vendas.FieldByName("CODIGO").AsInteger());
        Estoque::AlteraVendas(fConexao, codigos, [&] { pAtualizaCapa(camXML, status); });
    } else {
        // The header goes in first because its CODIGO is generated by the insert, and both the
        // stock call and the items need it.
        const int codigo = pInsereCapa(camXML, status);
        Estoque::AlteraVenda(fConexao, codigo, [&] { pGravaItens(codigo); });
    }
    // An error in any step above leaves the method before this line, so the note is not committed.
    transacao.Commit();
}

namespace {

// The sending columns shared by the insert and the update.
void Envio(TZQuery &q, const TNotaLida &n, const QString &camXML, const QString &status)
{
    // The protocol's receipt time is used if the note has one. An unset TDateTime is 1899-12-30,
    // which lies before the limit, so the emission time is taken instead.
    const bool protocolo = DateOf(n.vRecibo) > EncodeDate(2000, 12, 31);
    const TDateTime envio = protocolo ? n.vRecibo : n.vDtEmis;
    q.ParamByName("STATUS_NF").SetAsString(status);
    q.ParamByName("CHAVE_NF").SetAsString(n.vChave);
    q.ParamByName("PROT_NF").SetAsString(n.vProto);
    // In the update this value serves as a condition only, while the insert stores it. Both
    // statements need each parameter named in this function.
    q.ParamByName("NUMERO_NF").SetAsInteger(n.vNF);
    q.ParamByName("MODELO_NF").SetAsString(QString::number(n.vModelo));
    q.ParamByName("SERIE_NF").SetAsString(QString::number(n.vSerie));
    q.ParamByName("DT_ENVIO").SetAsDate(Data(envio));
    q.ParamByName("HORA_ENVIO").SetAsTime(Hora(envio));
    q.ParamByName("CAM_XML").SetAsString(camXML);
}

} // namespace

void TfrmImpXmlNFCe::pAtualizaCapa(const QString &camXML, const QString &status)
{
    TZQuery qryComandoFB(&fConexao);
    // The series is both written and searched for through the same parameter. Amounts and
    // recipient are not touched.
    qryComandoFB.SQL.Add(QStringLiteral(
        "update NFCE_CAPA set STATUS_NF = :STATUS_NF, CHAVE_NF = :CHAVE_NF, MODELO_NF = :MODELO_NF, "
        "SERIE_NF = :SERIE_NF, DT_ENVIO = :DT_ENVIO, CAM_XML = :CAM_XML, HORA_ENVIO = :HORA_ENVIO, "
        "PROT_NF = :PROT_NF where NUMERO_NF = :NUMERO_NF and SERIE_NF = :SERIE_NF"));
    Envio(qryComandoFB, Nota, camXML, status);
    qryComandoFB.ExecSQL();
}

// Inserts the header and returns its new CODIGO. fPag must already hold the note's payments, since
// their codes decide TP_PGTO.
int TfrmImpXmlNFCe::pInsereCapa(const QString &camXML, const QString &status)
{
    QStringList codigos;
    for (fPag->First(); !fPag->Eof(); fPag->Next())
        codigos << fPag->FieldByName(QStringLiteral("COD")).AsString();
    const std::optional<int> tipo = fTipoPagamento(codigos);

    TZQuery qryComandoFB(&fConexao);
    // VLR_REC takes the :TOTAL parameter as well, and change and discount percentage are fixed at
    // 0. A note of 50.00 is thus stored as 50.00 received with no change.
    qryComandoFB.SQL.Add(QStringLiteral(
        "insert into NFCE_CAPA (DATA_NF, HORA_NF, DEST_COD, DEST_NOME, DEST_ENDERECO, DEST_NUM, DEST_COMPL, "
        "DEST_BAIRRO, DEST_CIDADE, DEST_CODCID, DEST_UF, DEST_CEP, DEST_FONE, SUBTOTAL, DESC_VLR, DESC_PERC, "
        "TOTAL, VLR_REC, VLR_TROCO, STATUS_NF, DEST_FANTASIA, DEST_INSCMUN, DEST_INSCESTADUAL, DEST_CPF_CNPJ, "
        "CHAVE_NF, NUMERO_NF, MODELO_NF, SERIE_NF, DT_ENVIO, CAM_XML, TP_PGTO, VBASEICMS, VLR_ICMS, VLR_PIS, "
        "VLR_COFINS, HORA_ENVIO, PROT_NF) values (:DATA_NF, :HORA_NF, :DEST_COD, :DEST_NOME, :DEST_ENDERECO, "
        ":DEST_NUM, :DEST_COMPL, :DEST_BAIRRO, :DEST_CIDADE, :DEST_CODCID, :DEST_UF, :DEST_CEP, :DEST_FONE, "
        ":SUBTOTAL, :DESC_VLR, 0, :TOTAL, :TOTAL, 0, :STATUS_NF, :DEST_FANTASIA, :DEST_INSCMUN, "
        ":DEST_INSCESTADUAL, :DEST_CPF_CNPJ, :CHAVE_NF, :NUMERO_NF, :MODELO_NF, :SERIE_NF, :DT_ENVIO, :CAM_XML, "
        ":TP_PGTO, :VBASEICMS, :VLR_ICMS, :VLR_PIS, :VLR_COFINS, :HORA_ENVIO, :PROT_NF) returning CODIGO"));
    qryComandoFB.ParamByName("DATA_NF").SetAsDate(Data(Nota.vDtEmis));
    // Without an exit time the emission time is used.
    qryComandoFB.ParamByName("HORA_NF").SetAsTime(Hora(Nota.vHrSaiEnt.IsZero() ? Nota.vDtEmis : Nota.vHrSaiEnt));

    // The recipient's columns from the customer register; null without a recipient.
    static const std::pair<const char *, const char *> cliente[] = {
        {"DEST_NOME", "COMERC"},  {"DEST_FANTASIA", "FANTASI"}, {"DEST_ENDERECO", "ENDERECO"},
        {"DEST_NUM", "NUMERO"},   {"DEST_COMPL", "COMPL"},      {"DEST_BAIRRO", "BAIRRO"},
        {"DEST_CIDADE", "MUN"},   {"DEST_UF", "UF"},            {"DEST_CEP", "CEP"},
        {"DEST_FONE", "FONE"},    {"DEST_INSCMUN", "IMUNI"},    {"DEST_INSCESTADUAL", "IESTA"},
        {"DEST_CPF_CNPJ", "CGC"},
    };
    if (!Nota.vCNPJDest.isEmpty()) {
        TZQuery qryConsulta(&fConexao);
        qryConsulta.SQL.Add(QStringLiteral("select * from ARQCLIC where CGC = :CGC"));
        qryConsulta.ParamByName("CGC").SetAsString(Nota.vCNPJDest.trimmed());
        qryConsulta.Open();
        const bool achou = !qryConsulta.IsEmpty();
        // A recipient missing from the register gets empty texts here and the code 0 below. The
        // document number in DEST_CPF_CNPJ also comes from the register, so it is empty too in
        // that case.
        for (const auto &[coluna, campo] : cliente)
            qryComandoFB.ParamByName(QLatin1String(coluna))
                .SetAsString(achou ? qryConsulta.FieldByName(QLatin1String(campo)).AsString() : QString());
        qryComandoFB.ParamByName("DEST_COD")
            .SetAsInteger(achou ? qryConsulta.FieldByName(QStringLiteral("CODIGO")).AsString().toInt() : 0);
        // The city code is taken from the note itself, found customer or not.
        qryComandoFB.ParamByName("DEST_CODCID").SetAsInteger(Nota.vCodMunDest);
    }
    qryComandoFB.ParamByName("SUBTOTAL").SetAsCurrency(Nota.vTotProd);
    qryComandoFB.ParamByName("DESC_VLR").SetAsCurrency(Nota.vTotDesc);
    qryComandoFB.ParamByName("TOTAL").SetAsCurrency(Nota.vTotNF);
    // When the payment codes give no type, the parameter is left unset.
    if (tipo)
        qryComandoFB.ParamByName("TP_PGTO").SetAsInteger(*tipo);
    qryComandoFB.ParamByName("VBASEICMS").SetAsCurrency(Nota.vTotBc);
    qryComandoFB.ParamByName("VLR_ICMS").SetAsCurrency(Nota.vTotIcms);
    qryComandoFB.ParamByName("VLR_PIS").SetAsCurrency(Nota.vTotPis);
    qryComandoFB.ParamByName("VLR_COFINS").SetAsCurrency(Nota.vTotCofins);
    Envio(qryComandoFB, Nota, camXML, status);
    qryComandoFB.ExecSQL();
    // The value comes from the returning clause, so it can be read only after the statement has
    // run.
    return int(qryComandoFB.FieldByName("CODIGO").AsInteger());
}

// Replaces the items and payments of a sale with those in fItens and fPag. It opens no transaction
// itself but relies on the one in pGravaBd, which keeps the deletes and inserts together.
void TfrmImpXmlNFCe::pGravaItens(int codigo)
{
    // Runs a statement whose one parameter is the sale's code; both deletes below use it.
    auto executa = [this, codigo](const QString &sql) {
        TZQuery q(&fConexao);
        q.SQL.Add(sql);
        q.ParamByName("CODIGO").SetAsInteger(codigo);
        q.ExecSQL();
    };
    executa(QStringLiteral("delete from NFCE_ITENS where COD_CAPA_NF = :CODIGO"));
    TClientDataSet &it = *fItens;
    // Reads from the row the loop is on, so its result changes with each it.Next().
    auto texto = [&it](const char *campo) { return it.FieldByName(QLatin1String(campo)).AsString(); };
    for (it.First(); !it.Eof(); it.Next()) {
        TZQuery q(&fConexao);
        q.SQL.Add(QStringLiteral(
            "insert into NFCE_ITENS (COD_CAPA_NF, COD_PROD, NOME_PROD, COD_BARRA, UN_PROD, QUANT_VEND, PR_VENDA, "
            "VLR_TOTAL, SEQ, CFOP, CEST, NCM, CST, CSTPIS, CSTCOFINS, ICMSBC, ALIQICMS, VLRICMS, BCPIS, ALIQPIS, "
            "VLRPIS, BCCOFINS, ALIQCOFINS, VLRCOFINS, VLR_DESC) values (:CODIGO, :COD_PROD, :NOME_PROD, "
            ":COD_BARRA, :UN_PROD, :QUANT_VEND, :PR_VENDA, :VLR_TOTAL, :SEQ, :CFOP, '', :NCM, :CST, :CSTPIS, "
            ":CSTCOFINS, :ICMSBC, :ALIQICMS, :VLRICMS, :BCPIS, :ALIQPIS, :VLRPIS, :BCCOFINS, :ALIQCOFINS, "
            ":VLRCOFINS, :VLR_DESC)"));
        q.ParamByName("CODIGO").SetAsInteger(codigo);
        // The column holds 13 characters: a longer code is cut, the note kept whole.
        q.ParamByName("COD_PROD").SetAsString(texto("CODPROD").trimmed().left(13));
        q.ParamByName("NOME_PROD").SetAsString(texto("XPROD"));
        // Cut to 13 characters like the product code; left() returns a shorter text unchanged.
        q.ParamByName("COD_BARRA").SetAsString(texto("CEAN").left(13));
        q.ParamByName("UN_PROD").SetAsString(texto("UNCOM"));
        q.ParamByName("SEQ").SetAsInteger(texto("SEQ").toInt());
        q.ParamByName("CFOP").SetAsString(texto("CFOP"));
        q.ParamByName("NCM").SetAsString(texto("NCM"));
        q.ParamByName("CST").SetAsString(fCstGravado(texto("CSOSN"), texto("ORIG"), texto("CST")));
        q.ParamByName("CSTPIS").SetAsString(texto("PIS_CST"));
        q.ParamByName("CSTCOFINS").SetAsString(texto("COF_CST"));
        // Each pair is a statement parameter and the cdsItens field that feeds it. Fields are
        // looked up by these exact names, COF_AKIQ included, and an empty one is stored as null
        // through Numero.
        static const std::pair<const char *, const char *> numeros[] = {
            {"QUANT_VEND", "QCOM"},    {"PR_VENDA", "VUNCOM"},    {"VLR_TOTAL", "VPROD"},  {"ICMSBC", "VBC"},
            {"ALIQICMS", "pICMS"},     {"VLRICMS", "vICMS"},      {"BCPIS", "PIS_BC"},     {"ALIQPIS", "PIS_ALIQ"},
            {"VLRPIS", "PIS_VALOR"},   {"BCCOFINS", "COF_BC"},    {"ALIQCOFINS", "COF_AKIQ"},
            {"VLRCOFINS", "COF_VALOR"}, {"VLR_DESC", "vDesc"},
        };
        for (const auto &[parametro, campo] : numeros)
            Numero(q, parametro, texto(campo));
        q.ExecSQL();
    }

    // One row per payment code (the table keeps a code once a note): the amounts of a code are summed.
    executa(QStringLiteral("delete from NFCE_PGTO where COD_CAPA_NF = :CODIGO"));
    // Keeps the codes in the order they first appear. Payments of 10.00 with code 01, 5.00 with 03
    // and 2.50 with 01 become (1, 12.50) and (3, 5.00).
    std::vector<std::pair<int, double>> formas;
    for (fPag->First(); !fPag->Eof(); fPag->Next()) {
        // Codes are compared as numbers, so "01" and "1" fall into the same sum.
        const int cod = fPag->FieldByName(QStringLiteral("COD")).AsString().toInt();
        const double valor = StrToFloat(fPag->FieldByName(QStringLiteral("VALOR")).AsString(), FormatSettings);
        auto f = std::find_if(formas.begin(), formas.end(), [cod](const auto &p) { return p.first == cod; });
        if (f == formas.end())
            formas.emplace_back(cod, valor);
        else
            f->second += valor;
    }
    // Inserted after the summing is complete, because a later payment can still add to an earlier
    // code.
    for (const auto &[cod, valor] : formas) {
        TZQuery q(&fConexao);
        q.SQL.Add(QStringLiteral("insert into NFCE_PGTO (COD_CAPA_NF, COD_FORMA, DESC_FORMA, VLR_FORMA) "
                                 "values (:CODIGO, :COD_FORMA, :DESC_FORMA, :VLR_FORMA)"));
        q.ParamByName("CODIGO").SetAsInteger(codigo);
        q.ParamByName("COD_FORMA").SetAsInteger(cod);
        q.ParamByName("DESC_FORMA").SetAsString(fDescFormaPagamento(cod));
        q.ParamByName("VLR_FORMA").SetAsFloat(valor);
        q.ExecSQL();
    }
}
