// The text-layout filler of the XML writer: alongside the XML, the records
// of the pipe-separated layout are filled from templates such as
// "<C05>   C05|XLGR¨|NRO¨|..." loaded into LayoutArquivoTXT.
#include "fiscal/xml/xml_writer.h"

#include "fiscal/core/text_trim.h"

namespace pcnGerador {

namespace {

const QString kFimLinha = QStringLiteral("\r\n");
constexpr QChar kMarca = u'\u00A8'; // "¨", the place of a value

QStringList Linhas(const QString &texto)
{
    QStringList linhas = texto.split(kFimLinha);
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

QString Juntar(const QStringList &linhas)
{
    QString r;
    for (const QString &l : linhas)
        r += l + kFimLinha;
    return r;
}

// "|NAME¨" placeholders lose their names: "|".
QString LimparMarcas(QString linha)
{
    for (qsizetype p = linha.indexOf(kMarca); p >= 0; p = linha.indexOf(kMarca, p)) {
        const qsizetype barra = linha.lastIndexOf(u'|', p);
        const qsizetype inicio = barra >= 0 ? barra + 1 : p;
        linha.remove(inicio, p - inicio + 1);
        p = inicio;
    }
    return linha;
}

bool SemMinusculas(const QString &s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x80 || (c >= u'a' && c <= u'z'))
            return false;
    return true;
}

} // namespace

void TGerador::gtNivel(const QString &ID)
{
    // Most IDs are upper-case codes with nothing to trim: kept as given.
    if (!ID.isEmpty() && ID.front() > u' ' && ID.back() > u' ' && SemMinusculas(ID)) {
        IDNivel = ID;
    } else {
        const QString id = Trim(ID);
        IDNivel = SemMinusculas(id) ? id : id.toUpper();
    }
    if (IDNivel.isEmpty() || LayoutArquivoTXT.isEmpty())
        return;
    const QString marca = u'<' + IDNivel + u'>';
    QStringList linhas = Linhas(ArquivoFormatoTXT);
    fTxtInicioGrupo = static_cast<int>(linhas.size());
    for (const QString &modelo : LayoutArquivoTXT)
        if (modelo.contains(marca, Qt::CaseInsensitive))
            linhas.append(modelo);
    ArquivoFormatoTXT = Juntar(linhas);
}

void TGerador::gtCampo(const QString &Tag, const QString &ConteudoProcessado)
{
    if (LayoutArquivoTXT.isEmpty() || ArquivoFormatoTXT.isEmpty())
        return;
    const QString marca = u'|' + Trim(Tag) + kMarca;
    QStringList linhas = Linhas(ArquivoFormatoTXT);
    for (qsizetype i = qMin<qsizetype>(fTxtInicioGrupo, linhas.size()); i < linhas.size(); ++i) {
        const qsizetype p = linhas[i].indexOf(marca, 0, Qt::CaseInsensitive);
        if (p >= 0) {
            linhas[i].replace(p, marca.size(), u'|' + ConteudoProcessado);
            ArquivoFormatoTXT = Juntar(linhas);
            return;
        }
    }
}

void TGerador::gtAjustarRegistros(const QString &ID)
{
    if (ArquivoFormatoTXT.isEmpty())
        return;
    QStringList resultado;
    for (const QString &linha : Linhas(ArquivoFormatoTXT)) {
        // A record none of whose fields was written is dropped.
        if (linha.contains(kMarca) && LayoutArquivoTXT.contains(linha))
            continue;
        QString l = linha;
        l.replace(QStringLiteral("^ID^"), ID, Qt::CaseInsensitive);
        l = LimparMarcas(l);
        const qsizetype fim = l.indexOf(u'>');
        resultado.append(Trim(l.mid(fim + 1)));
    }
    ArquivoFormatoTXT = Juntar(resultado);
    fTxtInicioGrupo = 0;
}

} // namespace pcnGerador
