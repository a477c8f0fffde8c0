// ".xlsx" workbooks: a zip (libzip) of XML parts (libxml2's streaming reader,
// no network, no external entities): the workbook names its sheets in order,
// its relationships give each sheet's part, shared strings are one list.
#include "app/imports/spreadsheet/sheet_reader.h"

#include "fiscal/core/fis_consts.h"
#include "fiscal/core/number_format.h"
#include "fiscal/util/unzip.h"

#include <QFile>
#include <QHash>

#include <libxml/xmlreader.h>
#include <zip.h>

#include <memory>

namespace {

constexpr const char *kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The spreadsheet's own limits.
constexpr int kMaxColunas = 16384;   // XFD
constexpr int kMaxLinhas = 1048576;
// Characters of text kept from the workbook: far above any real price list.
constexpr qint64 kMaxTexto = qint64(32) * 1024 * 1024;

[[noreturn]] void Falha(const QString &arquivo, const QString &motivo)
{
    throw EPlanilhaError(QStringLiteral("Não foi possível ler a planilha %1: %2").arg(arquivo, motivo).toStdString());
}

class TZip {
public:
    explicit TZip(const QString &arquivo) : fArquivo(arquivo)
    {
        int erro = 0;
        fZip = zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY, &erro);
        if (!fZip)
            Falha(arquivo, QStringLiteral("não é um arquivo zip (%1)").arg(erro));
    }
    // Closes the archive without writing anything back. When zip_open fails the constructor
    // throws, so this never runs on a null handle.
    ~TZip() { zip_discard(fZip); }
    TZip(const TZip &) = delete;
    TZip &operator=(const TZip &) = delete;

    bool Existe(const QString &nome) const { return zip_name_locate(fZip, nome.toUtf8().constData(), 0) >= 0; }
    // The bytes of a member, unpacked up to the limit of UnZip whatever size
    // the archive declares.
    QByteArray Le(const QString &nome) const
    {
        const QByteArray n = nome.toUtf8();
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(fZip, n.constData(), 0, &st) != 0)
            Falha(fArquivo, QStringLiteral("parte %1 ausente").arg(nome));
        // Refuses early when the archive declares a size over the limit. The declared size may be
        // absent or wrong, so the loop below counts the real bytes as well.
        if ((st.valid & ZIP_STAT_SIZE) && st.size > zip_uint64_t(FisUtil::kLimiteDescompactado))
            FalhaLimite(nome);
        zip_file_t *f = zip_fopen(fZip, n.constData(), 0);
        if (!f)
            Falha(fArquivo, QStringLiteral("parte %1 ilegível").arg(nome));
        QByteArray dados;
        char bloco[65536];
        zip_int64_t lidos = 0;
        while ((lidos = zip_fread(f, bloco, sizeof bloco)) > 0) {
            // dados never grows past the limit, so the difference can't go negative. The block is
            // refused before it is appended, and f is closed first because FalhaLimite throws.
            if (lidos > FisUtil::kLimiteDescompactado - dados.size()) {
                zip_fclose(f);
                FalhaLimite(nome);
            }
            dados.append(bloco, qsizetype(lidos));
        }
        zip_fclose(f);
        // zip_fread gives 0 at the end and a negative number on failure; both stop the loop, and
        // only this test keeps a half-read part from passing as a whole one.
        if (lidos < 0)
            Falha(fArquivo, QStringLiteral("parte %1 ilegível").arg(nome));
        return dados;
    }

private:
    [[noreturn]] void FalhaLimite(const QString &nome) const
    {
        Falha(fArquivo, QStringLiteral("parte %1 passa do limite de %2 MB")
                            .arg(nome)
                            .arg(FisUtil::kLimiteDescompactado / (1024 * 1024)));
    }

    QString fArquivo;
    zip_t *fZip = nullptr;
};

// The streaming reader over one part.
class TLeitorXml {
public:
    // Keeps the bytes: the reader reads them as it goes.
    TLeitorXml(QByteArray dados, const QString &arquivo) : fArquivo(arquivo), fDados(std::move(dados))
    {
        // Reads fDados and not the parameter, which has been moved from. The bytes must stay
        // unchanged until the destructor frees the reader.
        fLeitor = xmlReaderForMemory(fDados.constData(), int(fDados.size()), nullptr, nullptr, XML_PARSE_NONET);
        if (!fLeitor)
            Falha(arquivo, QStringLiteral("XML inválido"));
        // A parse error is the reader's error (Proximo), not a line on standard error.
        xmlTextReaderSetErrorHandler(
            fLeitor, [](void *, const char *, xmlParserSeverities, xmlTextReaderLocatorPtr) {}, nullptr);
    }
    ~TLeitorXml() { xmlFreeTextReader(fLeitor); }
    TLeitorXml(const TLeitorXml &) = delete;
    TLeitorXml &operator=(const TLeitorXml &) = delete;

    // The next node; false at the end. Raises on malformed XML.
    bool Proximo()
    {
        const int rc = xmlTextReaderRead(fLeitor);
        if (rc < 0)
            Falha(fArquivo, QStringLiteral("XML inválido"));
        // Stops at the DOCTYPE node, before any element is handed to a caller, so a part can't
        // bring entity definitions of its own into the text.
        if (rc == 1 && xmlTextReaderNodeType(fLeitor) == XML_READER_TYPE_DOCUMENT_TYPE)
            Falha(fArquivo, QStringLiteral("XML com DOCTYPE"));
        return rc == 1;
    }
    bool Inicio(const char *nome) const
    {
        return xmlTextReaderNodeType(fLeitor) == XML_READER_TYPE_ELEMENT && Nome() == nome;
    }
    bool Fim(const char *nome) const
    {
        return xmlTextReaderNodeType(fLeitor) == XML_READER_TYPE_END_ELEMENT && Nome() == nome;
    }
    // The reader reports no end element for a self-closed tag. Callers that do their work at Fim
    // must therefore test this at the start tag.
    bool Vazio() const { return xmlTextReaderIsEmptyElement(fLeitor) == 1; }
    QByteArray Nome() const { return reinterpret_cast<const char *>(xmlTextReaderConstLocalName(fLeitor)); }
    QString Atributo(const char *nome, const char *ns = nullptr) const
    {
        xmlChar *v = ns ? xmlTextReaderGetAttributeNs(fLeitor, BAD_CAST nome, BAD_CAST ns)
                        : xmlTextReaderGetAttribute(fLeitor, BAD_CAST nome);
        const QString s = v ? QString::fromUtf8(reinterpret_cast<const char *>(v)) : QString();
        xmlFree(v);
        return s;
    }
    // The text of the current element (its text children).
    QString Texto() const
    {
        // Collects the text without moving the reader, so the caller's next Proximo still goes
        // through the children and reaches the end tag.
        xmlChar *v = xmlTextReaderReadString(fLeitor);
        const QString s = v ? QString::fromUtf8(reinterpret_cast<const char *>(v)) : QString();
        xmlFree(v);
        return s;
    }

private:
    QString fArquivo;
    QByteArray fDados;
    xmlTextReaderPtr fLeitor = nullptr;
};

// The part of the workbook's first sheet.
QString PrimeiraPlanilha(const TZip &zip, const QString &arquivo)
{
    QString id;
    {
        TLeitorXml w(zip.Le(QStringLiteral("xl/workbook.xml")), arquivo);
        while (id.isEmpty() && w.Proximo())
            if (w.Inicio("sheet"))
                id = w.Atributo("id", kRelNs);
    }
    if (id.isEmpty())
        Falha(arquivo, QStringLiteral("pasta de trabalho sem planilhas"));
    TLeitorXml r(zip.Le(QStringLiteral("xl/_rels/workbook.xml.rels")), arquivo);
    while (r.Proximo())
        if (r.Inicio("Relationship") && r.Atributo("Id") == id) {
            const QString alvo = r.Atributo("Target");
            // Targets are relative to xl/ unless they start with a slash: "worksheets/sheet1.xml"
            // becomes "xl/worksheets/sheet1.xml", and "/xl/worksheets/sheet1.xml" loses its slash
            // because member names have none.
            return alvo.startsWith(u'/') ? alvo.mid(1) : QStringLiteral("xl/") + alvo;
        }
    Falha(arquivo, QStringLiteral("planilha %1 sem parte").arg(id));
}

// What is left of the text the workbook may bring in.
class TTextoRestante {
public:
    explicit TTextoRestante(const QString &arquivo) : fArquivo(arquivo) {}
    // Charges the text to the allowance and returns the same reference, so it can wrap a value
    // where it is used. One object serves both the shared strings and the cells, which makes
    // kMaxTexto a limit for the two together.
    const QString &operator()(const QString &texto)
    {
        fResta -= texto.size();
        if (fResta < 0)
            Falha(fArquivo, QStringLiteral("texto passa do limite de %1 caracteres").arg(kMaxTexto));
        return texto;
    }

private:
    QString fArquivo;
    qint64 fResta = kMaxTexto;
};

// Each string item: its text runs joined, phonetic runs left out.
QStringList Compartilhadas(const TZip &zip, const QString &arquivo, TTextoRestante &texto)
{
    QStringList lista;
    const QString nome = QStringLiteral("xl/sharedStrings.xml");
    // A workbook may lack this part; the list is then empty and cells of type "s" get empty text.
    if (!zip.Existe(nome))
        return lista;
    TLeitorXml x(zip.Le(nome), arquivo);
    QString atual;
    // True between the start and the end of an rPh. A self-closed rPh leaves it false, since no
    // end would come to reset it.
    bool fonetico = false;
    const auto acrescenta = [&] {
        if (lista.size() >= TPlanilha::kMaxCelulas)
            Falha(arquivo, QStringLiteral("mais de %1 textos compartilhados").arg(TPlanilha::kMaxCelulas));
        lista << atual;
    };
    // The start of an si clears atual, each t outside an rPh adds to it and the end stores it, so
    // runs "Ca" and "fé" give "Café". An empty si still takes a place: cells refer to strings by
    // position, and skipping it would shift the later ones.
    while (x.Proximo()) {
        if (x.Inicio("si")) {
            atual.clear();
            if (x.Vazio())
                acrescenta();
        } else if (x.Inicio("rPh"))
            fonetico = !x.Vazio();
        else if (x.Fim("rPh"))
            fonetico = false;
        else if (x.Inicio("t") && !fonetico)
            atual += texto(x.Texto());
        else if (x.Fim("si"))
            acrescenta();
    }
    return lista;
}

// "BC12" -> column 55, line 12; false when it is no reference. A column or
// line past the spreadsheet's limits raises, naming the cell.
bool Referencia(const QString &r, int &linha, int &coluna, const QString &arquivo)
{
    const auto fora = [&] {
        Falha(arquivo, QStringLiteral("célula %1 fora dos limites da planilha (%2 colunas, %3 linhas)")
                           .arg(r.left(32))
                           .arg(kMaxColunas)
                           .arg(kMaxLinhas));
    };
    int c = 0;
    qsizetype i = 0;
    for (; i < r.size() && r.at(i).isLetter(); ++i) {
        // Lower case counts as upper. Letters outside A to Z, such as "É", fall out of 1 to 26 and
        // make the text no reference.
        const int letra = r.at(i).toUpper().unicode() - 'A' + 1;
        if (letra < 1 || letra > 26)
            return false;
        // Base 26 without a zero: "BC" gives 2, then 2 * 26 + 3 = 55. The limit is tested at each
        // letter, so c can't overflow on a long run.
        c = c * 26 + letra;
        if (c > kMaxColunas)
            fora();
    }
    bool ok = false;
    const qlonglong l = r.mid(i).toLongLong(&ok);
    if (c == 0 || !ok || l < 1)
        return false;
    if (l > kMaxLinhas)
        fora();
    // Written only on success: on false the caller's own line and column stand, and LerXlsx relies
    // on that.
    linha = int(l);
    coluna = c;
    return true;
}

QString ValorCelula(const QString &tipo, const QString &valor, const QStringList &compartilhadas)
{
    if (tipo == u"s") {
        const int i = valor.toInt();
        return i >= 0 && i < compartilhadas.size() ? compartilhadas.at(i) : QString();
    }
    if (tipo == u"str" || tipo == u"inlineStr" || tipo == u"e")
        return valor;
    if (tipo == u"b")
        return valor == u"1" ? QStringLiteral("True") : QStringLiteral("False");
    bool ok = false;
    const double d = valor.toDouble(&ok); // the file's numbers: "." always
    return ok ? FloatToStr(d, FormatSettings) : valor;
}

} // namespace

TPlanilha LerXlsx(const QString &arquivo)
{
    TZip zip(arquivo);
    const QString parte = PrimeiraPlanilha(zip, arquivo);
    TTextoRestante texto(arquivo);
    const QStringList compartilhadas = Compartilhadas(zip, arquivo, texto);

    TPlanilha p;
    TLeitorXml x(zip.Le(parte), arquivo);
    int linha = 0, coluna = 0;
    QString tipo, valor;
    bool temValor = false;
    while (x.Proximo()) {
        if (x.Inicio("row")) {
            bool ok = false;
            const qlonglong r = x.Atributo("r").toLongLong(&ok);
            // A row without a usable number follows the one before: after row 4 it is row 5.
            const qlonglong l = ok && r > 0 ? r : qlonglong(linha) + 1;
            if (l > kMaxLinhas)
                Falha(arquivo, QStringLiteral("linha %1 fora dos limites da planilha (%2 linhas)")
                                   .arg(l)
                                   .arg(kMaxLinhas));
            linha = int(l);
            coluna = 0;
        } else if (x.Inicio("c")) {
            int l = linha, c = coluna + 1;
            Referencia(x.Atributo("r"), l, c, arquivo);
            if (l < 1 || c > kMaxColunas)
                Falha(arquivo, QStringLiteral("célula da linha %1, coluna %2 fora dos limites da planilha")
                                   .arg(l)
                                   .arg(c));
            linha = l;
            coluna = c;
            tipo = x.Atributo("t");
            valor.clear();
            temValor = false;
            if (x.Vazio())
                continue;
        } else if (x.Inicio("v")) {
            // A v holds the whole value and replaces; inline text may come in several t runs, so
            // those are appended below.
            valor = texto(x.Texto());
            temValor = true;
        } else if (x.Inicio("t") && tipo == u"inlineStr") {
            valor += texto(x.Texto());
            temValor = true;
        } else if (x.Fim("c") && temValor) {
            // Stored at the end tag, once the value is complete. A cell without v or inline text,
            // such as one with only a style, is not stored.
            if (!p.SetCelula(linha, coluna, ValorCelula(tipo, valor, compartilhadas)))
                Falha(arquivo, QStringLiteral("mais de %1 células").arg(TPlanilha::kMaxCelulas));
        }
    }
    return p;
}
