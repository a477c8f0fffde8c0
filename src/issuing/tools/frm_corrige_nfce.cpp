/*
 * Lets a user complete or reset the sending data of rows in NFCE_CAPA. Opening the dialog builds
 * the widgets and lists the incomplete notes. A double click on the list and a typed number both
 * end in edNumeroExit, which calls pCarregaNota to fill the fields and set fCodigo. Confirming
 * then goes one of two ways: AUTORIZADA and CANCELADA write the fields to the rows with that
 * number, while GERADA and EXCLUIDA empty the row held in fCodigo. Updates are passed as callbacks
 * to the Estoque functions, and afterwards the list is read again and the fields are cleared.
 */
#include "issuing/tools/frm_corrige_nfce.h"

#include "data/stock_movement.h"
#include "fiscal/core/convert_error.h"
#include "issuing/tools/number_gaps.h"
#include "issuing/tools/tool_window.h"
#include "platform/db/z_query.h"
#include "platform/ui/control_events.h"
#include "platform/ui/edit_mask.h"
#include "platform/ui/enter_focus.h"
#include "platform/ui/error_report.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/window_helpers.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The mask gives 19 characters, date at 0 to 9 and time at 11 to 18; btConfirmarClick cuts the
// text at these positions.
const QString kMascaraEnvio = QStringLiteral("99/99/9999 99:99:99");
// The text of the masked field with nothing typed. It has to follow kMascaraEnvio character for
// character, or an untouched field would count as filled in btConfirmarClick.
const QString kEnvioVazio = QStringLiteral("  /  /       :  :  ");

// The columns of the list, as the query names them.
const QStringList kColunas = {
    QStringLiteral("CODIGO"),   QStringLiteral("DATA_NF"),   QStringLiteral("HORA_NF"),
    QStringLiteral("NUMERO_NF"), QStringLiteral("SERIE_NF"), QStringLiteral("CHAVE_NF"),
    QStringLiteral("PROT_NF"),  QStringLiteral("DT_ENVIO"),  QStringLiteral("HORA_ENVIO"),
    QStringLiteral("STATUS_NF"), QStringLiteral("CAM_XML"),
};

// Gives a field in the form the list and the masked edit show, so 2 March 2026 becomes
// "02/03/2026". A null gives an empty text.
QString Texto(const TZField &f)
{
    const QVariant &v = f.Value();
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QDate) // the zero date of older rows stands for none
        return v.toDate() == QDate(1899, 12, 30) ? QString() : v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::QTime)
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    return f.AsString();
}

// The statuses that empty the sending columns instead of filling them. cbStatusExit and
// btConfirmarClick share this test, so the question asked and the write that follows agree.
bool ZeraEnvio(const QString &status) { return status == u"GERADA" || status == u"EXCLUIDA"; }

// The sales of a number (CODIGO of each).
QList<int> VendasDoNumero(TZConnection &con, int64_t numero)
{
    // The series is not part of the condition, so several rows can come back. The update in
    // btConfirmarClick uses the same condition, and the two must stay alike for the codes to name
    // the rows being changed.
    TZQuery q(&con);
    q.SQL.Add(QStringLiteral("select CODIGO from NFCE_CAPA where NUMERO_NF = :NUMERO"));
    q.ParamByName(QStringLiteral("NUMERO")).SetAsInteger(numero);
    q.Open();
    QList<int> codigos;
    for (q.First(); !q.Eof(); q.Next())
        codigos << int(q.FieldByName(QStringLiteral("CODIGO")).AsInteger());
    return codigos;
}

} // namespace

// The connection is kept by reference and must outlive the dialog. MontarJanela goes first because
// FormCreate already uses the widgets.
TfrmCorrigeNFCe::TfrmCorrigeNFCe(TZConnection &conexao, QString pastaXML, QWidget *owner)
    : QDialog(owner), fConexao(conexao), fPastaXML(std::move(pastaXML))
{
    MontarJanela();
    FormCreate();
}

void TfrmCorrigeNFCe::MontarJanela()
{
    setObjectName(QStringLiteral("TfrmCorrigeNFCe"));
    IniciaJanelaFerramenta(this, QStringLiteral("AJUSTE NOTA CONSUMIDOR"));
    resize(900, 560);

    edNumero = new QLineEdit(this);
    edChave = new QLineEdit(this);
    // An NFC-e access key has 44 digits.
    edChave->setMaxLength(44);
    edProtocolo = new QLineEdit(this);
    edProtocolo->setMaxLength(30);
    edDataEnvio = new QLineEdit(this);
    SetEditMask(edDataEnvio, kMascaraEnvio);
    edXML = new QLineEdit(this);
    edXML->setMaxLength(400);
    sbXML = new QToolButton(this);
    sbXML->setText(QStringLiteral("..."));
    cbStatus = new QComboBox(this);
    // pCarregaNota selects by text, so these words must equal the values stored in STATUS_NF. A
    // stored status outside the four leaves the box without a selection.
    cbStatus->addItems({QStringLiteral("GERADA"), QStringLiteral("AUTORIZADA"), QStringLiteral("CANCELADA"),
                        QStringLiteral("EXCLUIDA")});
    btConfirmar = NewButton(QStringLiteral("CONFIRMAR"), this);
    btAjusManual = NewButton(QStringLiteral("AJ. MANUAL"), this);
    btClose = NewButton(QStringLiteral("FECHAR"), this);

    dbgListaNFce = new QTableWidget(0, int(kColunas.size()), this);
    dbgListaNFce->setHorizontalHeaderLabels(kColunas);
    dbgListaNFce->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgListaNFce->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgListaNFce->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgListaNFce->verticalHeader()->hide();
    pComandos = new QMenu(dbgListaNFce);
    connect(pComandos->addAction(QStringLiteral("NOTA EXCLUIDA")), &QAction::triggered, this,
            Guarded([this] { E1Click(); }));
    dbgListaNFce->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area such as this table, Qt reports the point in viewport coordinates, so it is
    // mapped through the viewport and not through the table itself.
    connect(dbgListaNFce, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { pComandos->popup(dbgListaNFce->viewport()->mapToGlobal(p)); });

    auto *xml = new QHBoxLayout;
    xml->addWidget(edXML);
    xml->addWidget(sbXML);
    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("NUMERO NF.:"), edNumero);
    campos->addRow(QStringLiteral("CHAVE NF.:"), edChave);
    campos->addRow(QStringLiteral("PROTOCOLO NF.:"), edProtocolo);
    campos->addRow(QStringLiteral("DATA/HORA ENVIO.:"), edDataEnvio);
    campos->addRow(QStringLiteral("CAMINHO XML.:"), xml);
    campos->addRow(QStringLiteral("STATUS NF.:"), cbStatus);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {btConfirmar, btAjusManual, btClose})
        botoes->addWidget(b);
    // No layout is created here: the cast relies on IniciaJanelaFerramenta having given the dialog
    // a QVBoxLayout, so that call has to come earlier.
    auto *layout = qobject_cast<QVBoxLayout *>(this->layout());
    layout->addLayout(campos);
    layout->addLayout(botoes);
    layout->addWidget(dbgListaNFce, 1);

    connect(btConfirmar, &QPushButton::clicked, this, Guarded([this] { btConfirmarClick(); }));
    connect(btAjusManual, &QPushButton::clicked, this, Guarded([this] { btAjusManualClick(); }));
    connect(btClose, &QPushButton::clicked, this, [this] { btCloseClick(); });
    connect(sbXML, &QToolButton::clicked, this, Guarded([this] { sbXMLClick(); }));
    SetOnExit(edNumero, Guarded([this] { edNumeroExit(); }));
    SetOnExit(cbStatus, [this] { cbStatusExit(); });
    OnDblClick(dbgListaNFce, Guarded([this] { dbgListaNFceDblClick(); }));
    EnterMovesFocus(this);
}

void TfrmCorrigeNFCe::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CenterOnOwner(this);
}

// The number starts locked; btAjusManualClick is what opens it for typing.
void TfrmCorrigeNFCe::FormCreate()
{
    pLimpaCampos();
    edNumero->setEnabled(false);
    pCarregaLista();
}

void TfrmCorrigeNFCe::pCarregaLista()
{
    TZQuery qryListaNFCe(&fConexao);
    // A row is listed when its key, protocol, send date or send time is missing, and also when it
    // has a number above 0 or is AUTORIZADA. A GERADA sale with a null number therefore stays out,
    // since null > 0 is not true in SQL. CAM_XML is shown but does not by itself bring a row in.
    qryListaNFCe.SQL.Add(QStringLiteral(
        "select CODIGO, DATA_NF, HORA_NF, NUMERO_NF, SERIE_NF, CHAVE_NF, PROT_NF, DT_ENVIO, HORA_ENVIO, "
        "STATUS_NF, CAM_XML from NFCE_CAPA "
        "where (CHAVE_NF is null or CHAVE_NF = '' or PROT_NF is null or PROT_NF = '' "
        "or DT_ENVIO is null or DT_ENVIO = :SEM_DATA or HORA_ENVIO is null) "
        "and (NUMERO_NF > 0 or STATUS_NF = 'AUTORIZADA') order by NUMERO_NF"));
    qryListaNFCe.ParamByName("SEM_DATA").SetAsDate(QDate(1899, 12, 30));
    qryListaNFCe.Open();
    // Going through 0 drops the old items, and the rows must exist before setItem can place
    // anything in them.
    dbgListaNFce->setRowCount(0);
    dbgListaNFce->setRowCount(qryListaNFCe.RecordCount());
    int linha = 0;
    for (qryListaNFCe.First(); !qryListaNFCe.Eof(); qryListaNFCe.Next(), ++linha)
        for (int c = 0; c < kColunas.size(); ++c)
            dbgListaNFce->setItem(linha, c, new QTableWidgetItem(Texto(qryListaNFCe.FieldByName(kColunas[c]))));
}

// Also forgets the loaded note: with fCodigo at 0, btConfirmarClick has no row to reset. Whether
// edNumero is enabled is left to the caller.
void TfrmCorrigeNFCe::pLimpaCampos()
{
    for (QLineEdit *ed : {edNumero, edChave, edProtocolo, edXML})
        ed->clear();
    SetMaskedText(edDataEnvio, QString());
    cbStatus->setCurrentIndex(-1);
    fCodigo = 0;
}

void TfrmCorrigeNFCe::RecusaNumero(const QString &mensagem)
{
    RecusaCampo(edNumero, mensagem);
}

// When several rows share the number, the order by CODIGO makes the lowest code the one loaded.
// fCodigo then ties a later reset to that single row.
bool TfrmCorrigeNFCe::pCarregaNota(qint64 numero)
{
    TZQuery qryComando(&fConexao);
    qryComando.SQL.Add(QStringLiteral("select CODIGO, CHAVE_NF, PROT_NF, DT_ENVIO, HORA_ENVIO, STATUS_NF, CAM_XML "
                                      "from NFCE_CAPA where NUMERO_NF = :NUMERO order by CODIGO"));
    qryComando.ParamByName("NUMERO").SetAsInteger(numero);
    qryComando.Open();
    if (qryComando.IsEmpty())
        return false;
    fCodigo = int(qryComando.FieldByName("CODIGO").AsInteger());
    // 5 is shown as "000005"; btConfirmarClick converts the text back to a number, so the zeros do
    // no harm.
    edNumero->setText(fNumeroSeisDigitos(numero));
    edChave->setText(qryComando.FieldByName("CHAVE_NF").AsString());
    edProtocolo->setText(qryComando.FieldByName("PROT_NF").AsString());
    edXML->setText(qryComando.FieldByName("CAM_XML").AsString());
    // No send date (a sale in contingency): nothing, not a time alone.
    const QString envio = Texto(qryComando.FieldByName("DT_ENVIO"));
    // Date, space and time fill the mask exactly, as in "02/03/2026 10:00:00". With a null
    // HORA_ENVIO the date appears and the time stays blank for the user to complete.
    SetMaskedText(edDataEnvio, envio.isEmpty() ? QString() : envio + u' ' + Texto(qryComando.FieldByName("HORA_ENVIO")));
    cbStatus->setCurrentIndex(cbStatus->findText(qryComando.FieldByName("STATUS_NF").AsString()));
    // Locked while a note is loaded, so that the number cannot drift away from the other fields
    // and fCodigo.
    edNumero->setEnabled(false);
    return true;
}

// Reached by leaving the field and directly from dbgListaNFceDblClick. An empty text fails the
// conversion and gets the same refusal as letters would.
void TfrmCorrigeNFCe::edNumeroExit()
{
    int64_t numero = 0;
    if (!TryStrToInt64(edNumero->text(), numero)) {
        RecusaNumero(QStringLiteral("NUMERO DO CUPOM INVALIDO"));
        return;
    }
    if (!pCarregaNota(numero))
        RecusaNumero(QStringLiteral("CUPOM NÃO ENCONTRADO"));
}

void TfrmCorrigeNFCe::dbgListaNFceDblClick()
{
    const int linha = dbgListaNFce->currentRow();
    // currentRow is -1 when the table has no current cell.
    if (linha < 0)
        return;
    const QString numero = dbgListaNFce->item(linha, int(kColunas.indexOf(u"NUMERO_NF")))->text();
    edNumero->setText(numero);
    // Called directly because edNumero is usually disabled here and would produce no exit of its
    // own. A listed row without a number is refused there as invalid.
    edNumeroExit();
}

void TfrmCorrigeNFCe::btAjusManualClick()
{
    // Clearing first drops a note loaded earlier. The field must then be enabled before setFocus,
    // since a disabled widget does not take the focus.
    pLimpaCampos();
    edNumero->setEnabled(true);
    edNumero->setFocus();
}

// Nothing is written at this point; confirming does that. Yes empties the edits but keeps both the
// status and fCodigo, which is why pLimpaCampos is not used: it would lose the row to be reset. No
// puts the focus back on the box, so leaving it again repeats the question.
void TfrmCorrigeNFCe::cbStatusExit()
{
    if (!ZeraEnvio(cbStatus->currentText()))
        return;
    if (MessageBox(QStringLiteral("Sera Zerado todos os campos referente envio da Nota\rCONFIRMA?"),
                   QStringLiteral("Atenção"), mtWarning, {mbYes, mbNo}) == mrYes) {
        for (QLineEdit *ed : {edNumero, edChave, edProtocolo, edXML})
            ed->clear();
        SetMaskedText(edDataEnvio, QString());
    } else {
        cbStatus->setFocus();
    }
}

void TfrmCorrigeNFCe::pZeraEnvio(const QString &status)
{
    // A withdrawn note also gives up its number and series, as the popup command does.
    const bool excluida = status == u"EXCLUIDA";
    TZQuery qryComando(&fConexao);
    // With GERADA the row keeps its number and series, so note 8 remains number 8.
    qryComando.SQL.Add(QStringLiteral("update NFCE_CAPA set STATUS_NF = :STATUS, CHAVE_NF = null, PROT_NF = null, "
                                      "DT_ENVIO = null, HORA_ENVIO = null, CAM_XML = null") +
                       (excluida ? QStringLiteral(", NUMERO_NF = null, SERIE_NF = null") : QString()) +
                       QStringLiteral(" where CODIGO = :CODIGO"));
    qryComando.ParamByName("STATUS").SetAsString(status);
    qryComando.ParamByName("CODIGO").SetAsInteger(fCodigo);
    // The update is handed over as a callback, so that the change of status passes through the
    // stock code together with the sale's code.
    Estoque::AlteraVenda(fConexao, fCodigo, [&] { qryComando.ExecSQL(); });
}

void TfrmCorrigeNFCe::btConfirmarClick()
{
    const QString status = cbStatus->currentText();
    // A field counts as filled when it is not empty; the send date is compared with the blank
    // mask, because its text still holds the separators.
    const bool completo = !edNumero->text().isEmpty() && !edChave->text().isEmpty() &&
                          !edProtocolo->text().isEmpty() && !edXML->text().isEmpty() &&
                          MaskedText(edDataEnvio) != kEnvioVazio;
    // GERADA and EXCLUIDA pass with empty fields, as cbStatusExit has just cleared them.
    if (!completo && !ZeraEnvio(status)) {
        ShowMessage(QStringLiteral("ALGUM CAMPO VAZIO PARA CONFIRMAR AJUSTE"));
        return;
    }
    if (status == u"AUTORIZADA" || status == u"CANCELADA") {
        const QString envio = MaskedText(edDataEnvio);
        // From "03/03/2026 11:12:13", left(10) takes "03/03/2026" and mid(11, 8) takes "11:12:13";
        // index 10 is the space. An impossible date or hour stops here, before the update is
        // built.
        const QDate data = fDataDigitada(envio.left(10));
        const QTime hora = fHoraDigitada(envio.mid(11, 8));
        int64_t numero = 0;
        if (!data.isValid() || !hora.isValid() || !TryStrToInt64(edNumero->text(), numero)) {
            ShowMessage(QStringLiteral("DATA/HORA ENVIO INVALIDA"));
            return;
        }
        TZQuery qryComando(&fConexao);
        qryComando.SQL.Add(QStringLiteral(
            "update NFCE_CAPA set CHAVE_NF = :CHAVE, PROT_NF = :PROT, DT_ENVIO = :DATA, HORA_ENVIO = :HORA, "
            "CAM_XML = :XML, STATUS_NF = :STATUS where NUMERO_NF = :NUMERO"));
        qryComando.ParamByName("CHAVE").SetAsString(edChave->text());
        qryComando.ParamByName("PROT").SetAsString(edProtocolo->text());
        qryComando.ParamByName("DATA").SetAsDate(data);
        qryComando.ParamByName("HORA").SetAsTime(hora);
        qryComando.ParamByName("XML").SetAsString(edXML->text());
        qryComando.ParamByName("STATUS").SetAsString(status);
        qryComando.ParamByName("NUMERO").SetAsInteger(numero);
        // VendasDoNumero is evaluated before the update runs, so the codes are those the number
        // had beforehand.
        Estoque::AlteraVendas(fConexao, VendasDoNumero(fConexao, numero), [&] { qryComando.ExecSQL(); });
    } else if (ZeraEnvio(status) && fCodigo > 0) {
        // Goes by fCodigo and not by the number, whose field may be empty by now. With no note
        // loaded nothing is written.
        pZeraEnvio(status);
    }
    // A completed note drops out of the list on this reload, and clearing the fields keeps a
    // second click from writing the same data again.
    pCarregaLista();
    pLimpaCampos();
}

void TfrmCorrigeNFCe::sbXMLClick()
{
    TOpenDialog OpenDialog;
    OpenDialog.InitialDir = fPastaXML;
    // The folder is kept, not the file: picking /home/loja/xml/n.xml gives "/home/loja/xml/".
    // Cancelling leaves the field as it was.
    if (OpenDialog.Execute())
        edXML->setText(QFileInfo(OpenDialog.FileName).absolutePath() + u'/');
}

// Works on the current row of the list, whatever note is loaded in the fields, and asks nothing
// first. It sets the same columns as pZeraEnvio does for EXCLUIDA.
void TfrmCorrigeNFCe::E1Click()
{
    const int linha = dbgListaNFce->currentRow();
    if (linha < 0)
        return;
    TZQuery qryComandoFB(&fConexao);
    qryComandoFB.SQL.Add(QStringLiteral(
        "update NFCE_CAPA set STATUS_NF = 'EXCLUIDA', CHAVE_NF = null, SERIE_NF = null, NUMERO_NF = null, "
        "PROT_NF = null, DT_ENVIO = null, HORA_ENVIO = null, CAM_XML = null where CODIGO = :CODIGO"));
    // Column 0 is CODIGO, the first name in kColunas; moving it there would make this read another
    // value.
    const int codigo = int(dbgListaNFce->item(linha, 0)->text().toLongLong());
    qryComandoFB.ParamByName("CODIGO").SetAsInteger(codigo);
    Estoque::AlteraVenda(fConexao, codigo, [&] { qryComandoFB.ExecSQL(); });
    pCarregaLista();
    // The withdrawn note may be the one loaded, so the fields and fCodigo are dropped as well.
    pLimpaCampos();
}

void TfrmCorrigeNFCe::btCloseClick() { close(); }
