/*
 * Turns a schema file and the files it includes or imports into a TSchema, or gives up on the
 * whole schema when it meets a construct the model does not take. TSchema::Compilar drives a
 * TCompilador in two phases: Carregar walks the files and only records the nodes of the global
 * components, then CompilarTudo compiles them, following names on demand, so declarations may
 * stand in any order. Compiled types, steps and elements live in the TSchema and point at one
 * another, so its containers must not move their items. The parsed trees belong to the compiler
 * and go away with it. Each refusal is an exception, which Compilar turns into a null result and a
 * reason.
 */
#include "dfe/xsd/xsd_schema.h"

#include "dfe/xsd/libxml2_support.h"
#include "dfe/xsd/xsd_content_model.h"
#include "dfe/xsd/xsd_simple_type.h"
#include "fiscal/xml/dfe_exception.h"

#include <libxml/tree.h>

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

namespace DFeXsd {

namespace {

constexpr char kXs[] = "http://www.w3.org/2001/XMLSchema";

// A schema that uses what the model does not take, or that cannot be read.
struct TForaDoSubconjunto : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Being noreturn, it lets callers leave out a return after a refusal, as TipoNomeado does at its
// end.
[[noreturn]] void Recusar(const xmlNode *no, const std::string &oQue)
{
    // The URL is filled in by Carregar, since the tree is parsed from bytes and not from a file
    // name.
    const char *arquivo = no->doc && no->doc->URL ? reinterpret_cast<const char *>(no->doc->URL) : "?";
    throw TForaDoSubconjunto(oQue + " (" + arquivo + ", linha " + std::to_string(xmlGetLineNo(no)) + ")");
}

// The view points into the tree, so it is valid only while the document lives.
std::string_view Nome(const xmlNode *n)
{
    return reinterpret_cast<const char *>(n->name);
}

// Compares the namespace and not the prefix, so xs:element and xsd:element are the same when both
// prefixes are bound to the schema namespace.
bool EhXs(const xmlNode *n)
{
    return n->type == XML_ELEMENT_NODE && n->ns && xmlStrEqual(n->ns->href, BAD_CAST kXs);
}

std::optional<std::string> Atributo(const xmlNode *n, const char *nome)
{
    // libxml2 hands over a copy that must be freed here. An attribute present but empty gives an
    // empty string, not nullopt.
    xmlChar *v = xmlGetNoNsProp(n, BAD_CAST nome);
    if (!v)
        return std::nullopt;
    std::string s(reinterpret_cast<const char *>(v));
    xmlFree(v);
    return s;
}

std::string Exigido(const xmlNode *n, const char *nome)
{
    std::optional<std::string> v = Atributo(n, nome);
    if (!v)
        Recusar(n, std::string("xs:") + std::string(Nome(n)) + " sem " + nome);
    return *v;
}

// Refuses attributes of no namespace other than `aceitos` and id (those of
// other namespaces are remarks).
void SoAtributos(const xmlNode *n, std::initializer_list<std::string_view> aceitos)
{
    // Namespace declarations (xmlns) are not among libxml2's properties, so they need no exception
    // here.
    for (const xmlAttr *a = n->properties; a; a = a->next) {
        const std::string_view nome = reinterpret_cast<const char *>(a->name);
        if (a->ns || nome == "id" || std::find(aceitos.begin(), aceitos.end(), nome) != aceitos.end())
            continue;
        Recusar(n, "atributo " + std::string(nome) + " em xs:" + std::string(Nome(n)));
    }
}

// The components under `n`, annotations left out.
std::vector<const xmlNode *> Filhos(const xmlNode *n)
{
    // Text and comments are skipped, and what an annotation holds is never looked at, so it may
    // contain elements of any namespace.
    std::vector<const xmlNode *> r;
    for (const xmlNode *c = n->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        if (!EhXs(c))
            Recusar(c, "elemento de fora do XML Schema");
        if (Nome(c) != "annotation")
            r.push_back(c);
    }
    return r;
}

long long Numero(const xmlNode *n, const std::string &valor)
{
    // Nine digits at most keep the value within an int (999999999 is below 2147483647), which
    // Ocorrencias relies on when it narrows the result. Signs, blanks and an empty value are
    // refused too.
    if (valor.empty() || valor.size() > 9 || valor.find_first_not_of("0123456789") != std::string::npos)
        Recusar(n, "número \"" + valor + "\"");
    return std::stoll(valor);
}

// How often a particle may occur: 1 when the attribute is absent, -1 for an unbounded maxOccurs.
// "unbounded" in minOccurs falls through to Numero, which refuses it.
int Ocorrencias(const xmlNode *n, const char *nome)
{
    const std::optional<std::string> v = Atributo(n, nome);
    if (!v)
        return 1;
    if (*v == "unbounded" && std::string_view(nome) == "maxOccurs")
        return -1;
    return int(Numero(n, *v));
}

// A name with its namespace. Chave gives the key of the component maps: "{urn:x}TNome", or
// "{}TNome" without a namespace.
struct TNomeQ {
    std::string ns, local;
    std::string Chave() const { return '{' + ns + '}' + local; }
};

// Splits a QName by the namespace declarations in scope at `n`: "ds:Signature" looks up the prefix
// ds and keeps "Signature". A name without a prefix takes the default namespace, or none if there
// is none; only an undeclared prefix is an error.
TNomeQ Resolver(const xmlNode *n, const std::string &valor)
{
    const std::size_t doisPontos = valor.find(':');
    const std::string prefixo = doisPontos == std::string::npos ? std::string() : valor.substr(0, doisPontos);
    const xmlNs *ns = xmlSearchNs(n->doc, const_cast<xmlNode *>(n),
                                  prefixo.empty() ? nullptr : BAD_CAST prefixo.c_str());
    if (!prefixo.empty() && !ns)
        Recusar(n, "prefixo \"" + prefixo + "\" sem namespace");
    return TNomeQ{ns ? reinterpret_cast<const char *>(ns->href) : std::string(),
                  doisPontos == std::string::npos ? valor : valor.substr(doisPontos + 1)};
}

struct TDocumento {
    DFeLibXml2::XmlDoc xml;
    std::string alvo;         // targetNamespace
    bool qualificado = false; // elementFormDefault="qualified"
    // Included without a targetNamespace of its own: it takes the including
    // schema's, and so do the unqualified names it refers to.
    bool camaleao = false;
};

// At most one of the two is set. Both null means no type was found yet, which Declaracao tests
// for.
struct TTipo {
    const TTipoSimples *simples = nullptr;
    const TTipoComplexo *complexo = nullptr;
};

} // namespace

// Reads the schema files, then compiles every global component (so that
// what the model does not take is found wherever it stands).
class TCompilador {
public:
    explicit TCompilador(TSchema &schema) : FSchema(schema) {}

    // `incluido`: by xs:include, where a schema without a targetNamespace
    // takes the expected one.
    void Carregar(const QString &arquivo, const std::string *alvoEsperado, bool incluido = false)
    {
        // The canonical path is empty for a file that does not exist, and gives one name to a file
        // reached by different relative paths or links.
        const QString caminho = QFileInfo(arquivo).canonicalFilePath();
        QFile f(caminho);
        if (caminho.isEmpty() || !f.open(QIODevice::ReadOnly))
            throw TForaDoSubconjunto("arquivo " + arquivo.toStdString() + " não lido");
        // Marked as seen before its own includes are followed, so files that include each other do
        // not recurse without end, and a file included twice does not declare its components
        // twice.
        if (!FVistos.insert(caminho).second)
            return;
        // The reference, and the pointer to doc.alvo passed down below, must survive the documents
        // that nested calls add. A deque keeps them valid; a vector would not.
        TDocumento &doc = FDocumentos.emplace_back();
        try {
            doc.xml.reset(DFeLibXml2::LerXml(f.readAll()));
        } catch (const EFisDFeException &) {
            // Unparsable: refused just below as no schema, naming the file.
        }
        const xmlNode *raiz = doc.xml ? xmlDocGetRootElement(doc.xml.get()) : nullptr;
        if (!raiz || !EhXs(raiz) || Nome(raiz) != "schema")
            throw TForaDoSubconjunto("arquivo " + caminho.toStdString() + " não é um schema");
        // Recusar names the file from here. The string is duplicated with libxml2's allocator
        // because the document frees it.
        doc.xml->URL = xmlStrdup(BAD_CAST caminho.toUtf8().constData());
        // Registered before any component is recorded: later steps find a node's namespace
        // settings through its document.
        FDocDe[doc.xml.get()] = &doc;
        SoAtributos(raiz, {"targetNamespace", "elementFormDefault", "attributeFormDefault", "version", "blockDefault",
                           "finalDefault"});
        doc.alvo = Atributo(raiz, "targetNamespace").value_or(std::string());
        // Only an include lends its namespace. An imported file without a targetNamespace keeps
        // the empty one, and the next check refuses it unless the import named no namespace
        // either.
        if (incluido && alvoEsperado && doc.alvo.empty() && !alvoEsperado->empty()) {
            doc.alvo = *alvoEsperado;
            doc.camaleao = true;
        }
        // The first file is loaded with a null alvoEsperado, so any targetNamespace is accepted
        // there.
        if (alvoEsperado && doc.alvo != *alvoEsperado)
            Recusar(raiz, "targetNamespace \"" + doc.alvo + "\" onde se esperava \"" + *alvoEsperado + "\"");
        const std::string forma = Atributo(raiz, "elementFormDefault").value_or("unqualified");
        if (forma != "qualified" && forma != "unqualified")
            Recusar(raiz, "elementFormDefault \"" + forma + "\"");
        doc.qualificado = forma == "qualified";
        // Attributes are kept by plain name, without a namespace, so only the unqualified form
        // fits the model.
        if (Atributo(raiz, "attributeFormDefault").value_or("unqualified") != "unqualified")
            Recusar(raiz, "attributeFormDefault");

        // Relative to the file as named, as libxml2 takes it (a link's own folder).
        const QString pasta = QFileInfo(arquivo).absolutePath() + u'/';
        // Nothing is compiled in this loop. A component may refer to one from a file not read yet,
        // so names are resolved only after all files are in.
        for (const xmlNode *c : Filhos(raiz)) {
            const std::string_view nome = Nome(c);
            if (nome == "include") {
                SoAtributos(c, {"schemaLocation"});
                Carregar(pasta + QString::fromStdString(Exigido(c, "schemaLocation")), &doc.alvo, true);
            } else if (nome == "import") {
                SoAtributos(c, {"namespace", "schemaLocation"});
                const std::string ns = Atributo(c, "namespace").value_or(std::string());
                Carregar(pasta + QString::fromStdString(Exigido(c, "schemaLocation")), &ns);
            } else if (nome == "simpleType" || nome == "complexType" || nome == "element") {
                // Elements have a name space of their own, while simple and complex types share
                // one: a type may be called like an element, but not like another type of the same
                // namespace, simple or complex.
                auto &globais = nome == "element" ? FElementosGlobais : nome == "simpleType" ? FSimplesGlobais
                                                                                           : FComplexosGlobais;
                const std::string chave = TNomeQ{doc.alvo, Exigido(c, "name")}.Chave();
                const bool repetido = nome == "element" ? FElementosGlobais.count(chave) > 0
                                                        : FSimplesGlobais.count(chave) + FComplexosGlobais.count(chave) > 0;
                if (repetido)
                    Recusar(c, "declarado de novo: " + chave);
                globais.emplace(chave, c);
            } else
                Recusar(c, "xs:" + std::string(nome));
        }
    }

    // The order of the first three loops is free, since each compiled component pulls in those it
    // names and the maps of compiled ones prevent repeats. The uniqueness check must come last:
    // with recursive types, a child's attributes or a content model may still be incomplete while
    // an element is being declared.
    void CompilarTudo()
    {
        for (const auto &[chave, g] : FSimplesGlobais)
            SimplesGlobal(chave, g);
        for (const auto &[chave, g] : FComplexosGlobais)
            ComplexoGlobal(chave, g);
        for (const auto &[chave, g] : FElementosGlobais)
            FSchema.FGlobais.push_back(ElementoGlobal(chave, g));
        for (const auto &[e, no] : FComUnicos)
            VerificarUnicos(*e, no);
    }

private:
    // A QName as the node's schema file means it (a chameleon's names without
    // a namespace are in the namespace it took).
    TNomeQ ResolverNoDocumento(const xmlNode *n, const std::string &valor) const
    {
        TNomeQ q = Resolver(n, valor);
        if (const TDocumento *doc = FDocDe.at(n->doc); q.ns.empty() && doc->camaleao)
            q.ns = doc->alvo;
        return q;
    }

    // One shared TTipoSimples for each built-in type, made at its first use, with no steps of its
    // own.
    const TTipoSimples *Embutido(int indice)
    {
        auto [it, novo] = FEmbutidos.try_emplace(indice, nullptr);
        if (novo) {
            TTipoSimples &t = FSchema.FSimples.emplace_back();
            t.base = indice;
            t.espaco = DFeXsd::Embutido(indice).espaco;
            t.ehId = DFeXsd::Embutido(indice).id;
            it->second = &t;
        }
        return it->second;
    }

    // The type a QName names (a built-in or a global type).
    TTipo TipoNomeado(const xmlNode *n, const std::string &valor)
    {
        // Built-in types are told apart by namespace after resolution, so the prefix used in the
        // file does not matter. Global types are compiled here if they were not yet.
        const TNomeQ q = ResolverNoDocumento(n, valor);
        if (q.ns == kXs) {
            int indice = 0;
            if (!DFeXsd::Embutido(q.local, &indice))
                Recusar(n, "tipo xs:" + q.local);
            return TTipo{Embutido(indice), nullptr};
        }
        const std::string chave = q.Chave();
        if (auto it = FSimplesGlobais.find(chave); it != FSimplesGlobais.end())
            return TTipo{SimplesGlobal(chave, it->second), nullptr};
        if (auto it = FComplexosGlobais.find(chave); it != FComplexosGlobais.end())
            return TTipo{nullptr, ComplexoGlobal(chave, it->second)};
        Recusar(n, "tipo desconhecido " + chave);
    }

    const TTipoSimples *TipoSimplesNomeado(const xmlNode *n, const std::string &valor)
    {
        const TTipo t = TipoNomeado(n, valor);
        if (!t.simples)
            Recusar(n, "tipo complexo onde vai um simples: " + valor);
        return t.simples;
    }

    const TTipoSimples *SimplesGlobal(const std::string &chave, const xmlNode *no)
    {
        // The null entry stands for a type still being compiled. Finding it again means the chain
        // of bases came back to its start, as when A restricts B and B restricts A; a simple type
        // needs its finished base to copy, so this is refused.
        auto [it, novo] = FSimplesCompilados.try_emplace(chave, nullptr);
        if (!novo) {
            if (!it->second)
                Recusar(no, "tipo simples derivado de si mesmo: " + chave);
            return it->second;
        }
        const TTipoSimples *t = Simples(no);
        FSimplesCompilados[chave] = t;
        return t;
    }

    // Handles named and inline types alike. Lists and unions are refused; the base comes from the
    // base attribute or from an inline simpleType that must be the first child.
    const TTipoSimples *Simples(const xmlNode *n)
    {
        SoAtributos(n, {"name"});
        const std::vector<const xmlNode *> filhos = Filhos(n);
        if (filhos.size() != 1 || Nome(filhos[0]) != "restriction")
            Recusar(n, "xs:simpleType sem ser só uma xs:restriction");
        const xmlNode *r = filhos[0];
        SoAtributos(r, {"base"});
        std::vector<const xmlNode *> facetas = Filhos(r);
        const TTipoSimples *base = nullptr;
        if (std::optional<std::string> nomeBase = Atributo(r, "base"))
            base = TipoSimplesNomeado(r, *nomeBase);
        else if (!facetas.empty() && Nome(facetas[0]) == "simpleType") {
            base = Simples(facetas[0]);
            facetas.erase(facetas.begin());
        } else
            Recusar(r, "xs:restriction sem base");

        // Starting from a copy of the base brings along its built-in index, white space rule and
        // steps. The steps are pointers, shared with the base, and the new one goes after them.
        TTipoSimples t = *base;
        TPasso &passo = FSchema.FPassos.emplace_back();
        bool temFacetas = false;
        // All facets of one restriction go into a single step. A pattern the engine does not take
        // does not refuse the schema: the result of compiling it is stored as it comes. For the
        // four bounds only their presence is noted, not their values.
        for (const xmlNode *f : facetas) {
            const std::string_view nome = Nome(f);
            SoAtributos(f, {"value", "fixed"});
            const std::string valor = Exigido(f, "value");
            temFacetas = true;
            if (nome == "enumeration")
                passo.enumeracao.push_back(valor);
            else if (nome == "pattern")
                passo.padroes.push_back(TPadrao::Compilar(valor));
            else if (nome == "length" || nome == "minLength" || nome == "maxLength") {
                // A length makes sense only for a base that has a unit to count; for the others
                // the schema is refused.
                if (DFeXsd::Embutido(t.base).medida == TMedida::Nenhuma)
                    Recusar(f, "xs:" + std::string(nome) + " sobre xs:" + std::string(DFeXsd::Embutido(t.base).nome));
                (nome == "length" ? passo.comprimento : nome == "minLength" ? passo.minimo : passo.maximo) =
                    Numero(f, valor);
            } else if (nome == "whiteSpace") {
                // Recusar never returns, so the TEspaco{} after the comma only gives the
                // expression its type.
                const TEspaco e = valor == "preserve"  ? TEspaco::Preservar
                                  : valor == "replace" ? TEspaco::Substituir
                                  : valor == "collapse" ? TEspaco::Colapsar
                                                        : (Recusar(f, "whiteSpace \"" + valor + "\""), TEspaco{});
                // White space handling can only get stricter down a chain of restrictions:
                // "replace" over a collapsing base still collapses. This needs the enumerators of
                // TEspaco to rise from Preservar to Colapsar.
                t.espaco = std::max(t.espaco, e);
            } else if (nome == "minInclusive" || nome == "maxInclusive" || nome == "minExclusive" ||
                       nome == "maxExclusive")
                passo.limites = true;
            else
                Recusar(f, "faceta xs:" + std::string(nome));
        }
        std::sort(passo.enumeracao.begin(), passo.enumeracao.end());
        if (temFacetas)
            t.passos.push_back(&passo);
        // The copy brought the base's list, which the new facets may have narrowed, so it is built
        // again.
        t.validos.reset();
        // The first step with an enumeration is enough, as an accepted value must be in every
        // enumeration of the chain. With a base listing A, B, C and a restriction listing A, C,
        // the base's list is walked and B drops out.
        for (const TPasso *p : t.passos)
            if (!p->enumeracao.empty()) {
                // The list is present but unfinished while Verificar runs, so Verificar must not
                // consult it.
                t.validos.emplace();
                for (const std::string &v : p->enumeracao)
                    if (t.Verificar(v))
                        t.validos->push_back(v);
                break;
            }
        return &FSchema.FSimples.emplace_back(std::move(t));
    }

    const TTipoComplexo *ComplexoGlobal(const std::string &chave, const xmlNode *no)
    {
        auto [it, novo] = FComplexosCompilados.try_emplace(chave, nullptr);
        if (!novo)
            return it->second; // also while compiled: recursive types
        TTipoComplexo &t = FSchema.FComplexos.emplace_back();
        // Stored before the content is compiled, so a type that contains itself finds its own
        // address instead of recursing forever. Whoever gets a pointer during compilation may keep
        // it but not rely on the content yet.
        it->second = &t;
        Complexo(no, t);
        return &t;
    }

    // Fills `t` in place, because others may already point at it. The content is one sequence or
    // choice, or a simpleContent, never both; a type with attributes only leaves the content kind
    // as it was.
    void Complexo(const xmlNode *n, TTipoComplexo &t)
    {
        SoAtributos(n, {"name", "mixed"});
        if (Atributo(n, "mixed").value_or("false") != "false")
            Recusar(n, "conteúdo misto");
        std::optional<TParticula> particula;
        bool simples = false;
        for (const xmlNode *c : Filhos(n)) {
            const std::string_view nome = Nome(c);
            if ((nome == "sequence" || nome == "choice") && !particula && !simples)
                particula = Particula(c);
            else if (nome == "simpleContent" && !particula && !simples) {
                SoAtributos(c, {});
                const std::vector<const xmlNode *> ext = Filhos(c);
                if (ext.size() != 1 || Nome(ext[0]) != "extension")
                    Recusar(c, "xs:simpleContent sem ser só uma xs:extension");
                SoAtributos(ext[0], {"base"});
                t.conteudo = TConteudo::Simples;
                // The base must be a simple type, so extending another complex type with simple
                // content is refused.
                t.simples = TipoSimplesNomeado(ext[0], Exigido(ext[0], "base"));
                for (const xmlNode *a : Filhos(ext[0]))
                    DeclararAtributo(a, t);
                simples = true;
            } else if (nome == "attribute")
                DeclararAtributo(c, t);
            else
                Recusar(c, "xs:" + std::string(nome) + " em xs:complexType");
        }
        if (particula) {
            // The tree of particles is only an intermediate form; what the type keeps is the model
            // compiled from it.
            std::optional<TModelo> modelo = CompilarModelo(*particula);
            if (!modelo)
                Recusar(n, "grupo repetido mais de 64 vezes");
            t.conteudo = TConteudo::Elementos;
            t.modelo = std::move(*modelo);
        }
    }

    void DeclararAtributo(const xmlNode *a, TTipoComplexo &t)
    {
        if (Nome(a) != "attribute")
            Recusar(a, "xs:" + std::string(Nome(a)) + " entre os atributos");
        // Refuses "default" and "form" among others, since nothing below would honour them.
        SoAtributos(a, {"name", "type", "use", "fixed"});
        TAtributo atributo;
        atributo.nome = Exigido(a, "name");
        const std::vector<const xmlNode *> filhos = Filhos(a);
        // Exactly one source for the type: the type attribute or one inline simpleType. Both
        // together, or neither, are refused.
        if (std::optional<std::string> tipo = Atributo(a, "type"); tipo && filhos.empty())
            atributo.tipo = TipoSimplesNomeado(a, *tipo);
        else if (!tipo && filhos.size() == 1 && Nome(filhos[0]) == "simpleType")
            atributo.tipo = Simples(filhos[0]);
        else
            Recusar(a, "atributo sem um tipo simples");
        const std::string uso = Atributo(a, "use").value_or("optional");
        if (uso != "optional" && uso != "required")
            Recusar(a, "use=\"" + uso + "\"");
        atributo.obrigatorio = uso == "required";
        atributo.fixo = Atributo(a, "fixed");
        // The fixed value is checked against the attribute's own type once, here, and the answer
        // is kept beside it.
        atributo.fixoValido = atributo.fixo && atributo.tipo->Aceita(*atributo.fixo);
        for (const TAtributo &outro : t.atributos)
            if (outro.nome == atributo.nome)
                Recusar(a, "atributo repetido " + atributo.nome);
        t.atributos.push_back(std::move(atributo));
    }

    // Builds the particle tree by recursion: elements are the leaves, sequences and choices the
    // inner nodes, with children in document order.
    TParticula Particula(const xmlNode *n)
    {
        const std::string_view nome = Nome(n);
        if (nome == "element") {
            SoAtributos(n, {"name", "type", "ref", "minOccurs", "maxOccurs"});
            const int minimo = Ocorrencias(n, "minOccurs"), maximo = Ocorrencias(n, "maxOccurs");
            if (std::optional<std::string> ref = Atributo(n, "ref")) {
                if (Atributo(n, "name") || Atributo(n, "type") || !Filhos(n).empty())
                    Recusar(n, "ref= com declaração");
                const std::string chave = ResolverNoDocumento(n, *ref).Chave();
                auto it = FElementosGlobais.find(chave);
                if (it == FElementosGlobais.end())
                    Recusar(n, "elemento desconhecido " + chave);
                // May return an element whose declaration is still under way, when it refers to
                // itself through its content. Its name and namespace are already set by then, and
                // those are all that is read here.
                const TElemento *e = ElementoGlobal(chave, it->second);
                return TParticula::De(e->nome, e->ns, e, minimo, maximo);
            }
            TElemento &e = FSchema.FElementos.emplace_back();
            e.nome = Exigido(n, "name");
            // A local element is in the target namespace only under
            // elementFormDefault="qualified". For a chameleon that is the namespace it took from
            // the including schema.
            e.ns = FDocDe.at(n->doc)->qualificado ? FDocDe.at(n->doc)->alvo : std::string();
            Declaracao(n, e);
            return TParticula::De(e.nome, e.ns, &e, minimo, maximo);
        }
        if (nome != "sequence" && nome != "choice")
            Recusar(n, "xs:" + std::string(nome) + " num modelo de conteúdo");
        SoAtributos(n, {"minOccurs", "maxOccurs"});
        TParticula p;
        p.tipo = nome == "sequence" ? TParticula::Sequencia : TParticula::Escolha;
        p.minimo = Ocorrencias(n, "minOccurs");
        p.maximo = Ocorrencias(n, "maxOccurs");
        for (const xmlNode *c : Filhos(n))
            p.filhos.push_back(Particula(c));
        return p;
    }

    const TElemento *ElementoGlobal(const std::string &chave, const xmlNode *no)
    {
        // As with complex types, the entry gets its address before the declaration is read, so
        // recursive references end here.
        auto [it, novo] = FElementosCompilados.try_emplace(chave, nullptr);
        if (!novo)
            return it->second;
        SoAtributos(no, {"name", "type"});
        TElemento &e = FSchema.FElementos.emplace_back();
        it->second = &e;
        // Name and namespace must be set before Declaracao, because a reference back to this
        // element from within its own content reads them.
        e.nome = Exigido(no, "name");
        e.ns = FDocDe.at(no->doc)->alvo;
        Declaracao(no, e);
        return &e;
    }

    // The type and the constraints of an element declaration.
    void Declaracao(const xmlNode *n, TElemento &e)
    {
        TTipo tipo;
        const std::optional<std::string> nomeTipo = Atributo(n, "type");
        if (nomeTipo)
            tipo = TipoNomeado(n, *nomeTipo);
        for (const xmlNode *c : Filhos(n)) {
            const std::string_view nome = Nome(c);
            // Worked out again for each child, so a second type, whether inline beside type= or
            // inline twice, falls to the refusal at the end.
            const bool semTipo = !tipo.simples && !tipo.complexo;
            if (nome == "simpleType" && semTipo)
                tipo.simples = Simples(c);
            else if (nome == "complexType" && semTipo) {
                // An inline type has no name to be found by, so it goes straight into the schema
                // without an entry in the maps.
                TTipoComplexo &t = FSchema.FComplexos.emplace_back();
                Complexo(c, t);
                tipo.complexo = &t;
            } else if (nome == "unique")
                e.unicos.push_back(Unico(c));
            else
                Recusar(c, "xs:" + std::string(nome) + " em xs:element");
        }
        if (!tipo.simples && !tipo.complexo)
            Recusar(n, "elemento sem tipo");
        e.simples = tipo.simples;
        e.complexo = tipo.complexo;
        // Kept for CompilarTudo, as the content of the children may not be compiled yet.
        if (!e.unicos.empty())
            FComUnicos.emplace_back(&e, n);
    }

    // xs:unique over the children by one of their attributes: its name.
    std::string Unico(const xmlNode *n)
    {
        SoAtributos(n, {"name"});
        const std::vector<const xmlNode *> partes = Filhos(n);
        if (partes.size() != 2 || Nome(partes[0]) != "selector" || Nome(partes[1]) != "field")
            Recusar(n, "xs:unique sem um seletor e um campo");
        SoAtributos(partes[0], {"xpath"});
        SoAtributos(partes[1], {"xpath"});
        const std::string campo = Exigido(partes[1], "xpath");
        if (Exigido(partes[0], "xpath") != "./*" || campo.size() < 2 || campo[0] != '@' ||
            campo.find_first_of(":/*[ ", 1) != std::string::npos)
            Recusar(n, "xs:unique de outro caminho");
        return campo.substr(1);
    }

    // The values of a constraint are compared as written: only where the
    // attribute's type makes equal values look alike.
    void VerificarUnicos(const TElemento &e, const xmlNode *n)
    {
        // Without element content there are no children to compare, so the constraint can never be
        // broken.
        if (!e.complexo || e.complexo->conteudo != TConteudo::Elementos)
            return;
        for (const TPosicao &p : e.complexo->modelo.posicoes) {
            if (!p.elemento->complexo)
                continue;
            // As integers, "1" and "01" are the same value but differ as text, so comparing them
            // as written would miss the repeat; such attribute types are refused. The test covers
            // the attributes of each child the model allows.
            for (const TAtributo &a : p.elemento->complexo->atributos)
                if (std::find(e.unicos.begin(), e.unicos.end(), a.nome) != e.unicos.end() &&
                    !DFeXsd::Embutido(a.tipo->base).textual)
                    Recusar(n, "xs:unique sobre um atributo xs:" + std::string(DFeXsd::Embutido(a.tipo->base).nome));
        }
    }

    TSchema &FSchema;
    // Canonical paths of the files already taken.
    std::set<QString> FVistos;
    // Owns the parsed trees that the node pointers in the maps below point into.
    std::deque<TDocumento> FDocumentos;
    // The global components by "{namespace}name".
    std::map<std::string, const xmlNode *> FSimplesGlobais, FComplexosGlobais, FElementosGlobais;
    // In this map a null value means the type is still being compiled; the maps of complex types
    // and elements get their pointer before the content is read.
    std::map<std::string, const TTipoSimples *> FSimplesCompilados;
    std::map<std::string, const TTipoComplexo *> FComplexosCompilados;
    std::map<std::string, const TElemento *> FElementosCompilados;
    std::map<int, const TTipoSimples *> FEmbutidos;
    std::vector<std::pair<const TElemento *, const xmlNode *>> FComUnicos;
    // Leads from any node, through its doc, to the settings of the file it came from.
    std::map<const xmlDoc *, const TDocumento *> FDocDe;
};

// All or nothing: on failure the half-built schema is dropped and null is returned, with the
// reason in `motivo` if the caller gave one. On success `motivo` is left untouched.
std::shared_ptr<const TSchema> TSchema::Compilar(const QString &arquivo, std::string *motivo)
{
    DFeLibXml2::IniciarLibXml2();
    auto schema = std::make_shared<TSchema>();
    try {
        // Local to the try block, so the parsed files are released before the schema is handed
        // out.
        TCompilador c(*schema);
        c.Carregar(arquivo, nullptr);
        c.CompilarTudo();
    } catch (const std::exception &e) { // outside the subset, or unreadable
        if (motivo)
            *motivo = e.what();
        return nullptr;
    }
    return schema;
}

// Only global elements can be a document's root, so local declarations are not searched. Name and
// namespace must both match exactly; null when none does.
const TElemento *TSchema::Raiz(QByteArrayView nome, QByteArrayView ns) const
{
    for (const TElemento *e : FGlobais)
        if (QByteArrayView(e->nome) == nome && QByteArrayView(e->ns) == ns)
            return e;
    return nullptr;
}

} // namespace DFeXsd
