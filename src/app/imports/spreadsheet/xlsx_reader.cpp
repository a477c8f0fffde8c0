// ".xlsx" workbooks: a zip (libzip) of XML parts (libxml2's streaming reader,
// no network, no external entities): the workbook names its sheets in order,
// its relationships give each sheet's part, shared strings are one list.
#include "app/imports/spreadsheet/sheet_reader.h"

#include "fiscal/core/fis_consts.h"
#include "fiscal/core/number_format.h"

#include <QFile>
#include <QHash>

#include <libxml/xmlreader.h>
#include <zip.h>

#include <memory>

namespace {

constexpr const char *kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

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
    ~TZip() { zip_discard(fZip); }
    TZip(const TZip &) = delete;
    TZip &operator=(const TZip &) = delete;

    bool Existe(const QString &nome) const { return zip_name_locate(fZip, nome.toUtf8().constData(), 0) >= 0; }
    QByteArray Le(const QString &nome) const
    {
        const QByteArray n = nome.toUtf8();
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(fZip, n.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            Falha(fArquivo, QStringLiteral("parte %1 ausente").arg(nome));
        zip_file_t *f = zip_fopen(fZip, n.constData(), 0);
        if (!f)
            Falha(fArquivo, QStringLiteral("parte %1 ilegível").arg(nome));
        QByteArray dados(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t lidos = zip_fread(f, dados.data(), st.size);
        zip_fclose(f);
        if (lidos != zip_int64_t(st.size))
            Falha(fArquivo, QStringLiteral("parte %1 truncada").arg(nome));
        return dados;
    }

private:
    QString fArquivo;
    zip_t *fZip = nullptr;
};

// The streaming reader over one part.
class TLeitorXml {
public:
    // Keeps the bytes: the reader reads them as it goes.
    TLeitorXml(QByteArray dados, const QString &arquivo) : fArquivo(arquivo), fDados(std::move(dados))
    {
        fLeitor = xmlReaderForMemory(fDados.constData(), int(fDados.size()), nullptr, nullptr, XML_PARSE_NONET);
        if (!fLeitor)
            Falha(arquivo, QStringLiteral("XML inválido"));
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
            return alvo.startsWith(u'/') ? alvo.mid(1) : QStringLiteral("xl/") + alvo;
        }
    Falha(arquivo, QStringLiteral("planilha %1 sem parte").arg(id));
}

// Each string item: its text runs joined, phonetic runs left out.
QStringList Compartilhadas(const TZip &zip, const QString &arquivo)
{
    QStringList lista;
    const QString nome = QStringLiteral("xl/sharedStrings.xml");
    if (!zip.Existe(nome))
        return lista;
    TLeitorXml x(zip.Le(nome), arquivo);
    QString atual;
    bool fonetico = false;
    while (x.Proximo()) {
        if (x.Inicio("si")) {
            atual.clear();
            if (x.Vazio())
                lista << atual;
        } else if (x.Inicio("rPh"))
            fonetico = !x.Vazio();
        else if (x.Fim("rPh"))
            fonetico = false;
        else if (x.Inicio("t") && !fonetico)
            atual += x.Texto();
        else if (x.Fim("si"))
            lista << atual;
    }
    return lista;
}

// "BC12" -> column 55, line 12; false when it is no reference.
bool Referencia(const QString &r, int &linha, int &coluna)
{
    int c = 0;
    qsizetype i = 0;
    for (; i < r.size() && r.at(i).isLetter(); ++i)
        c = c * 26 + (r.at(i).toUpper().unicode() - 'A' + 1);
    bool ok = false;
    const int l = r.mid(i).toInt(&ok);
    if (c == 0 || !ok || l < 1)
        return false;
    linha = l;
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
    const QStringList compartilhadas = Compartilhadas(zip, arquivo);

    TPlanilha p;
    TLeitorXml x(zip.Le(parte), arquivo);
    int linha = 0, coluna = 0;
    QString tipo, valor;
    bool temValor = false;
    while (x.Proximo()) {
        if (x.Inicio("row")) {
            const int r = x.Atributo("r").toInt();
            linha = r > 0 ? r : linha + 1;
            coluna = 0;
        } else if (x.Inicio("c")) {
            int l = linha, c = coluna + 1;
            Referencia(x.Atributo("r"), l, c);
            linha = l;
            coluna = c;
            tipo = x.Atributo("t");
            valor.clear();
            temValor = false;
            if (x.Vazio())
                continue;
        } else if (x.Inicio("v")) {
            valor = x.Texto();
            temValor = true;
        } else if (x.Inicio("t") && tipo == u"inlineStr") {
            valor += x.Texto();
            temValor = true;
        } else if (x.Fim("c") && temValor) {
            p.SetCelula(linha, coluna, ValorCelula(tipo, valor, compartilhadas));
        }
    }
    return p;
}
