/*
 * Holds the documents of one component and fills the list from XML files or text. Loading runs
 * from the file's bytes through a choice of encoding to a loop that cuts the text at its closing
 * tags and adds one document per piece. Generating, signing and validating go through the list in
 * order, and an exception from one document ends the pass, leaving the earlier ones already
 * processed.
 */
#include "nfe/engine/notas_fiscais.h"

#include "fiscal/core/cp1252.h"
#include "fiscal/util/fis_util_xml.h"
#include "fiscal/core/text_trim.h"
#include "nfe/engine/fis_nfe.h"
#include "nfe/engine/nfe_exception.h"
#include "nfe/engine/receipt_link.h"

#include <QFile>
#include <QStringDecoder>

#include <stdexcept>

namespace {

// The text of an XML file. One declared UTF-8 stays as its bytes, one
// character each (LoadFromString decodes it); one that declares no
// encoding is UTF-8, as XML has it, when its bytes are; else the bytes are
// read in the ANSI code page.
QString TextoDoArquivo(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const QString texto = FromCp1252(bytes);
    if (FisUtil::XmlEhUTF8(texto))
        return texto;
    // Only the first 50 characters are searched, where an XML declaration would stand. A file
    // naming another encoding skips the UTF-8 attempt and keeps the ANSI reading.
    if (!texto.left(50).contains(QLatin1String("encoding"), Qt::CaseInsensitive)) {
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString utf8 = decoder.decode(bytes);
        if (!decoder.hasError())
            return utf8;
    }
    return texto;
}

} // namespace

TNotasFiscais::TNotasFiscais(TComponent *AOwner) : FFisNFe(dynamic_cast<TFisNFe *>(AOwner))
{
    // The cast also gives null for a null owner, so both cases end here, before the configuration
    // is reached through the pointer.
    if (!FFisNFe)
        throw EFisNFeException(QStringLiteral("AOwner deve ser do tipo TFisNFe"));
    FConfiguracoes = &FFisNFe->Configuracoes();
}

TNotasFiscais::~TNotasFiscais() = default;

NotaFiscal &TNotasFiscais::Items(int Index) const
{
    // Checked while still signed: a negative index would become a huge one in the cast to size_t.
    if (Index < 0 || Index >= Count())
        throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
    return *FItems[size_t(Index)];
}

void TNotasFiscais::Clear()
{
    FItems.clear();
}

NotaFiscal &TNotasFiscais::Add()
{
    // The list holds pointers, so a reference returned here survives later additions, until Clear
    // destroys the document.
    FItems.push_back(std::make_unique<NotaFiscal>(*this));
    return *FItems.back();
}

void TNotasFiscais::GerarNFe()
{
    for (const auto &nota : FItems)
        nota->GerarXML();
}

void TNotasFiscais::Assinar()
{
    for (const auto &nota : FItems)
        nota->Assinar();
}

void TNotasFiscais::Validar()
{
    for (const auto &nota : FItems)
        nota->Validar();
}

void TNotasFiscais::Imprimir()
{
    if (!FFisNFe->DANFE())
        throw EFisNFeException(QStringLiteral("Componente DANFE não associado."));
    FFisNFe->DANFE()->ImprimirDANFE(nullptr);
}

bool TNotasFiscais::LoadFromFile(const QString &CaminhoArquivo, bool AGerarNFe)
{
    QFile f(CaminhoArquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Cannot open file \"%1\". %2").arg(CaminhoArquivo, f.errorString()).toStdString());
    const QString texto = TextoDoArquivo(f.readAll());
    f.close();

    // With 2 documents present and 3 in the file, only indexes 2 to 4 receive the path, all three
    // the same one.
    const int antes = Count();
    if (!LoadFromString(texto, AGerarNFe))
        return false;
    for (int i = antes; i < Count(); ++i)
        FItems[size_t(i)]->SetNomeArq(CaminhoArquivo);
    return true;
}

bool TNotasFiscais::LoadFromString(const QString &AXMLString, bool AGerarNFe)
{
    static const QString kFimNFe = QStringLiteral("</NFe>");
    static const QString kFimNFeProc = QStringLiteral("</nfeProc>");
    static const QString kFimProcNFe = QStringLiteral("</procNFe>");

    QString resto = FisUtil::ConverteXMLtoNativeString(AXMLString);
    qsizetype n = resto.indexOf(kFimNFe);
    while (n >= 0) {
        // An authorised document is taken whole, with its protocol.
        qsizetype p = resto.indexOf(kFimNFeProc);
        if (p < 0)
            p = resto.indexOf(kFimProcNFe);
        // A bare document in front of an authorised one is a document of its own.
        if (p >= 0) {
            // With "</NFe>" at 100 and 300 and "</nfeProc>" at 400, the first piece ends at 106
            // and the rest waits for the next round.
            const qsizetype proximo = resto.indexOf(kFimNFe, n + kFimNFe.size());
            if (proximo >= 0 && proximo < p)
                p = -1;
        }
        // Both authorised closing tags have 10 characters, so one size serves for either.
        const qsizetype fim = p >= 0 ? p + kFimNFeProc.size() : n + kFimNFe.size();
        const QString documento = resto.left(fim);
        resto = Trim(resto.mid(fim));

        NotaFiscal &nota = Add();
        nota.LerXML(documento);
        if (AGerarNFe)
            nota.GerarXML();
        n = resto.indexOf(kFimNFe);
    }
    return Count() > 0;
}
