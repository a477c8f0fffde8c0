/*
 * Edits a receipt template as plain text beside a picture of its first page. The constructor loads
 * the file and draws the first preview; VISUALIZAR draws it again from the text as it stands,
 * saved or not, and SALVAR writes that text to the same file. The preview takes its data from the
 * receipt object passed in, which is held by reference and must outlive the dialog.
 */
#include "issuing/tools/frm_editor_modelo.h"

#include "platform/report/render/page_painter.h"
#include "platform/report/report.h"
#include "platform/report/report_error.h"
#include "platform/ui/error_report.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/window_helpers.h"
#include "receipt/datasets/fis_nfe_fr_class.h"
#include "receipt/print/client_data_set_source.h"

#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>
#include <vector>

TfrmEditorModelo::TfrmEditorModelo(QString arquivo, TFisNFeFRClass &recibo, QWidget *owner)
    : QDialog(owner), fArquivo(std::move(arquivo)), fRecibo(recibo)
{
    // Opened before the widgets are made, so a file that cannot be read ends the construction at
    // once.
    QFile f(fArquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw Report::EReport(QStringLiteral("Arquivo \"%1\" não encontrado").arg(fArquivo));
    setObjectName(QStringLiteral("TfrmEditorModelo"));
    setWindowTitle(fArquivo);
    resize(1000, 700);
    mmModelo = new QPlainTextEdit(this);
    mmModelo->setPlainText(QString::fromUtf8(f.readAll()));
    mmModelo->setLineWrapMode(QPlainTextEdit::NoWrap);
    imgPrevia = new QLabel(this);
    imgPrevia->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    imgPrevia->setWordWrap(true);
    auto *rolagem = new QScrollArea(this);
    rolagem->setWidget(imgPrevia);
    rolagem->setWidgetResizable(true);
    btVisualizar = NewButton(QStringLiteral("VISUALIZAR"), this);
    btSalvar = NewButton(QStringLiteral("SALVAR"), this);
    btFechar = NewButton(QStringLiteral("FECHAR"), this);

    auto *paineis = new QHBoxLayout;
    paineis->addWidget(mmModelo, 1);
    paineis->addWidget(rolagem, 1);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {btVisualizar, btSalvar, btFechar})
        botoes->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(paineis, 1);
    layout->addLayout(botoes);
    connect(btVisualizar, &QPushButton::clicked, this, Guarded([this] { btVisualizarClick(); }));
    connect(btSalvar, &QPushButton::clicked, this, Guarded([this] { btSalvarClick(); }));
    connect(btFechar, &QPushButton::clicked, this, &QDialog::close);
    // Comes last because it uses the editor and the preview label. It handles its own errors, so a
    // template that does not load still lets the dialog open for correction.
    btVisualizarClick();
}

void TfrmEditorModelo::btVisualizarClick()
{
    // Declared before the report, and therefore destroyed after it: the report is given plain
    // pointers to these sources, which must stay valid as long as it exists.
    std::vector<std::unique_ptr<TClientDataSetSource>> fontes;
    Report::TReport r;
    for (int i = 0; i < drCount; ++i) {
        fontes.push_back(std::make_unique<TClientDataSetSource>(fRecibo.DataSet(TDataSetReciboId(i))));
        r.DataSets() << fontes.back().get();
    }
    try {
        r.LoadFromText(mmModelo->toPlainText().toUtf8());
        if (!r.PrepareReport() || r.PreparedPages().isEmpty()) {
            imgPrevia->setText(QString());
            return;
        }
        const Report::TPreparedPage &pagina = r.PreparedPages().first();
        const QSizeF mm = Report::LayoutDaPagina(pagina).fullRectPoints().size() / 72.0 * 25.4;
        // 96 dots per inch, the painter's resolution for the page.
        QImage imagem((mm / 25.4 * 96).toSize(), QImage::Format_RGB32);
        // 96 dots per inch expressed per metre: 96 / 0.0254 = 3779.5, rounded to 3780. It is set
        // before the painter starts on the image.
        imagem.setDotsPerMeterX(3780);
        imagem.setDotsPerMeterY(3780);
        // A new QImage has undefined pixels, so the paper is painted first.
        imagem.fill(Qt::white);
        QPainter p(&imagem);
        Report::PintarPagina(p, pagina);
        // The painter must finish with the image before it is turned into a pixmap.
        p.end();
        imgPrevia->setPixmap(QPixmap::fromImage(imagem));
    } catch (const std::exception &e) {
        // An error in the template takes the place of the picture, so the user can go on editing
        // the text and try again.
        imgPrevia->setPixmap(QPixmap());
        imgPrevia->setText(QString::fromUtf8(e.what()));
    }
}

void TfrmEditorModelo::btSalvarClick()
{
    // QSaveFile writes to a temporary file and replaces the real one on commit. If opening,
    // writing or committing fails, the earlier template stays as it was. The text is written
    // without being rendered first.
    QSaveFile f(fArquivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(mmModelo->toPlainText().toUtf8()) < 0 || !f.commit())
        throw Report::EReport(QStringLiteral("Arquivo \"%1\" não gravado: %2").arg(fArquivo, f.errorString()));
}
