#include "platform/report/output/pdf_output.h"

#include "platform/report/fill/prepared_page.h"
#include "platform/report/render/page_painter.h"
#include "platform/report/report_error.h"

#include <QDateTime>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Report {

namespace {

// While a PDF is written, the memory freed stays with the process: the
// writer allocates a page's buffers and its compressor's state and frees them
// again for every page, and handing them back to the system each time (to
// fault them in again on the next page) costs more than drawing the page.
// The allocator's defaults are set again at the end.
class TMemoriaRetida {
public:
#if defined(__GLIBC__)
    TMemoriaRetida()
    {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    }
    ~TMemoriaRetida()
    {
        mallopt(M_TRIM_THRESHOLD, kPadrao);
        mallopt(M_MMAP_THRESHOLD, kPadrao);
    }

private:
    static constexpr int kPadrao = 128 * 1024;
#endif
};

QByteArray TextoPdf(const QString &s)
{
    // UTF-16BE with its byte-order mark, in hexadecimal.
    QByteArray b("FEFF");
    for (QChar c : s)
        b += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return '<' + b + '>';
}

// Qt writes title and creator only: the whole information dictionary is
// replaced by an incremental update at the end of the file.
void GravarPropriedades(const QString &arquivo, const TPdfProperties &pr)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadWrite))
        throw EReport(QStringLiteral("PDF \"%1\" não pode ser gravado: %2").arg(arquivo, f.errorString()));
    const QByteArray pdf = f.readAll();
    static const QRegularExpression trailer(QStringLiteral("trailer\\s*<<(.*?)>>\\s*startxref\\s*(\\d+)"),
                                            QRegularExpression::DotMatchesEverythingOption);
    QRegularExpressionMatch m;
    for (auto it = trailer.globalMatch(QString::fromLatin1(pdf.right(8192))); it.hasNext();)
        m = it.next();
    static const QRegularExpression size(QStringLiteral("/Size\\s+(\\d+)"));
    static const QRegularExpression root(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)"));
    const auto ms = size.match(m.captured(1));
    const auto mr = root.match(m.captured(1));
    if (!m.hasMatch() || !ms.hasMatch() || !mr.hasMatch())
        throw EReport(QStringLiteral("PDF \"%1\" gravado sem trailer legível").arg(arquivo));
    const int n = ms.captured(1).toInt();
    QByteArray info = QByteArray::number(n) + " 0 obj\n<<";
    const std::pair<const char *, const QString *> campos[] = {
        {"/Title", &pr.Title},       {"/Author", &pr.Author},   {"/Subject", &pr.Subject},
        {"/Keywords", &pr.Keywords}, {"/Creator", &pr.Creator}, {"/Producer", &pr.Producer}};
    for (const auto &[nome, valor] : campos)
        if (!valor->isEmpty())
            info += QByteArray(nome) + ' ' + TextoPdf(*valor) + '\n';
    info += "/CreationDate (D:" + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
            "Z)\n>>\nendobj\n";
    QByteArray fim = pdf.endsWith('\n') ? QByteArray() : QByteArray("\n");
    const qint64 inicioInfo = pdf.size() + fim.size();
    fim += info;
    const qint64 inicioXref = pdf.size() + fim.size();
    fim += "xref\n" + QByteArray::number(n) + " 1\n" + QByteArray::number(inicioInfo).rightJustified(10, '0') +
           " 00000 n \ntrailer\n<< /Size " + QByteArray::number(n + 1) + " /Root " + mr.captured(1).toLatin1() +
           " /Info " + QByteArray::number(n) + " 0 R /Prev " + m.captured(2).toLatin1() + " >>\nstartxref\n" +
           QByteArray::number(inicioXref) + "\n%%EOF\n";
    if (!f.seek(pdf.size()) || f.write(fim) != fim.size())
        throw EReport(QStringLiteral("PDF \"%1\" não pode ser gravado: %2").arg(arquivo, f.errorString()));
}

} // namespace

void GravarPdf(const QList<TPreparedPage> &paginas, const QString &arquivo, const TPdfProperties &propriedades)
{
    if (paginas.isEmpty())
        throw EReport(QStringLiteral("Relatório sem páginas preparadas para gravar em PDF"));
    {
        [[maybe_unused]] TMemoriaRetida memoria;
        QPdfWriter w(arquivo);
        w.setResolution(600);
        w.setTitle(propriedades.Title);
        w.setCreator(propriedades.Creator);
        w.setPageLayout(LayoutDaPagina(paginas.first()));
        QPainter p;
        if (!p.begin(&w))
            throw EReport(QStringLiteral("PDF \"%1\" não pode ser gravado").arg(arquivo));
        TPintorPaginas pintor;
        for (qsizetype i = 0; i < paginas.size(); ++i) {
            if (i > 0) {
                w.setPageLayout(LayoutDaPagina(paginas[i]));
                w.newPage();
            }
            pintor.Pintar(p, paginas[i]);
        }
        p.end();
    }
    GravarPropriedades(arquivo, propriedades);
}

} // namespace Report
