#include "dfe/ssl/schema_validator_libxml2.h"

#include "dfe/xsd/libxml2_support.h"
#include "dfe/xsd/xsd_validator.h"
#include "fiscal/xml/dfe_exception.h"

#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <sys/stat.h>

#include <memory>
#include <mutex>

namespace DFeLibXml2 {

namespace {

struct SchemaDeleter {
    void operator()(xmlSchema *s) const { xmlSchemaFree(s); }
};
using SchemaPtr = std::shared_ptr<xmlSchema>;

// The file as it was when compiled: its change time (ns) and size; -1 when
// it could not be looked at.
struct Versao {
    qint64 modificado = -1;
    qint64 tamanho = -1;
    bool operator==(const Versao &) const = default;
};

Versao VersaoDoArquivo(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return Versao();
    return Versao{qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, qint64(st.st_size)};
}

struct SchemaCompilado {
    Versao versao;
    SchemaPtr schema;
    // The fast form beside it; null when the schema is outside its subset.
    std::shared_ptr<const DFeXsd::TSchema> rapido;
};

std::mutex gCacheLock;
QHash<QString, SchemaCompilado> gCache;

// Keeps the last error the library reports through a context; prints nothing.
struct UltimoErro {
    int code = 0;
    QString message;
    bool presente = false;

    static void Guardar(void *user, xmlErrorPtr error)
    {
        if (!error)
            return;
        auto *self = static_cast<UltimoErro *>(user);
        self->presente = true;
        self->code = error->code;
        self->message = QString::fromUtf8(error->message ? error->message : "");
    }
};

void Calar(void *, xmlErrorPtr) {}

enum class Falha { Nenhuma, Contexto, Schema };

// The compiled schema of the file, compiling it when new or changed; no
// schema when it does not compile.
SchemaCompilado Schema(const QString &path, Falha &falha)
{
    // One stat a call: the document is validated in far less time than the
    // file's metadata takes through QFileInfo.
    const QString key = QDir::isAbsolutePath(path) ? path : QFileInfo(path).absoluteFilePath();
    const Versao versao = VersaoDoArquivo(path);
    std::lock_guard<std::mutex> g(gCacheLock);
    auto it = gCache.constFind(key);
    if (it != gCache.constEnd() && versao.modificado >= 0 && it->versao == versao)
        return *it;

    ErrosSilenciados quiet;
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(QFile::encodeName(path).constData());
    if (!parser) {
        falha = Falha::Contexto;
        return SchemaCompilado();
    }
    xmlSchemaSetParserStructuredErrors(parser, Calar, nullptr);
    SchemaPtr schema(xmlSchemaParse(parser), SchemaDeleter());
    xmlSchemaFreeParserCtxt(parser);
    if (!schema) {
        falha = Falha::Schema;
        return SchemaCompilado();
    }
    const SchemaCompilado compilado{versao, schema, DFeXsd::TSchema::Compilar(path)};
    gCache.insert(key, compilado);
    return compilado;
}

} // namespace

namespace {

// The validator plugged into the parse: the document is validated as it is
// read, with no tree built.
class ValidacaoEmFluxo final : public ConsumidorDeEventos {
public:
    explicit ValidacaoEmFluxo(xmlSchemaValidCtxtPtr valid) : FValid(valid) {}

    void Ligar(_xmlParserCtxt *ctxt) override
    {
        FPlug = xmlSchemaSAXPlug(FValid, &ctxt->sax, &ctxt->userData);
        FLigou = FPlug != nullptr;
    }
    void Desligar(_xmlParserCtxt *) override
    {
        if (FPlug)
            xmlSchemaSAXUnplug(FPlug);
        FPlug = nullptr;
    }
    // The validator saw the parse (else nothing was validated).
    bool Ligou() const { return FLigou; }

private:
    xmlSchemaValidCtxtPtr FValid;
    xmlSchemaSAXPlugPtr FPlug = nullptr;
    bool FLigou = false;
};

const QString kErroXml = QStringLiteral("Erro: Falha ao interpretar o XML \"xmlParseDoc\"");

// Why a document that could not be validated is refused: the parse (a
// DOCTYPE, not well-formed) before the schema.
QString ErroDoDocumento(const QByteArray &xml)
{
    try {
        XmlDoc doc(LerXml(xml));
        if (!doc || !xmlDocGetRootElement(doc.get()))
            return kErroXml;
    } catch (const EFisDFeException &e) {
        return e.Message();
    }
    return QString();
}

// After a parse that stopped inside an element with an identity constraint
// (the NF-e's xs:unique of nItem), libxml2 2.9 keeps the element's matchers
// in a cache of the validation context that xmlSchemaFreeValidCtxt does not
// free; the next run on the context frees them, so a run over a bare
// document goes before the context is freed.
void SoltarRestricoesPendentes(xmlSchemaValidCtxtPtr valid)
{
    XmlDoc vazio(xmlNewDoc(BAD_CAST "1.0"));
    xmlNode *raiz = vazio ? xmlNewDocNode(vazio.get(), nullptr, BAD_CAST "x", nullptr) : nullptr;
    if (!raiz)
        return;
    xmlDocSetRootElement(vazio.get(), raiz);
    xmlSchemaValidateDoc(valid, vazio.get());
}

// The verdict of libxml2 on the document against the compiled schema (null
// when it did not compile, for `falha`).
bool PelaBiblioteca(const QByteArray &xml, const SchemaPtr &schema, Falha falha, QString &msgErro)
{
    if (!schema) {
        msgErro = ErroDoDocumento(xml);
        if (msgErro.isEmpty())
            msgErro = falha == Falha::Contexto
                          ? QStringLiteral("Error: não foi possivel criar um contexto de validação para o Schema")
                          : QStringLiteral("Erro: Schema inválido");
        return false;
    }

    std::unique_ptr<xmlSchemaValidCtxt, void (*)(xmlSchemaValidCtxtPtr)> valid(xmlSchemaNewValidCtxt(schema.get()),
                                                                               xmlSchemaFreeValidCtxt);
    if (!valid) {
        msgErro = ErroDoDocumento(xml);
        if (msgErro.isEmpty())
            msgErro = QStringLiteral("Erro: Não foi possivel criar um contexto para o Schema");
        return false;
    }
    UltimoErro erro;
    xmlSchemaSetValidStructuredErrors(valid.get(), UltimoErro::Guardar, &erro);
    ValidacaoEmFluxo validacao(valid.get());
    bool bemFormado = false;
    try {
        bemFormado = LerXmlEventos(xml, validacao);
    } catch (const EFisDFeException &e) {
        msgErro = e.Message();
        return false;
    }
    if (!bemFormado) {
        SoltarRestricoesPendentes(valid.get());
        msgErro = kErroXml;
        return false;
    }
    if (validacao.Ligou() && xmlSchemaIsValid(valid.get()) == 1)
        return true;
    if (erro.presente)
        msgErro = QString::number(erro.code) + QStringLiteral(" - ") + erro.message;
    else
        msgErro = QStringLiteral("Erro indefinido, ao validar o Documento com o Schema");
    return false;
}

} // namespace

bool ValidarSchema(const QByteArray &xml, const QString &arqSchema, QString &msgErro)
{
    IniciarLibXml2();
    msgErro.clear();
    Falha falha = Falha::Nenhuma;
    const SchemaCompilado compilado = Schema(arqSchema, falha);
    // The common valid document needs no more; libxml2 has the last word on
    // every other.
    if (compilado.rapido && DFeXsd::Aceita(*compilado.rapido, xml))
        return true;
    return PelaBiblioteca(xml, compilado.schema, falha, msgErro);
}

bool ValidarSchemaLibXml2(const QByteArray &xml, const QString &arqSchema, QString &msgErro)
{
    IniciarLibXml2();
    msgErro.clear();
    Falha falha = Falha::Nenhuma;
    return PelaBiblioteca(xml, Schema(arqSchema, falha).schema, falha, msgErro);
}

bool TemFormaRapida(const QString &arqSchema)
{
    IniciarLibXml2();
    Falha falha = Falha::Nenhuma;
    return Schema(arqSchema, falha).rapido != nullptr;
}

void LimparCacheSchemas()
{
    std::lock_guard<std::mutex> g(gCacheLock);
    gCache.clear();
}

} // namespace DFeLibXml2
