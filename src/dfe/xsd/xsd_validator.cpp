/*
 * Runs the document through the strict walk with a visitor that checks each tag, text and close
 * against the compiled schema. A stack keeps one frame per open element: an opening tag advances
 * the parent's cursor and pushes a frame, a text is stored in the top frame, and the close checks
 * the value or the end of the content model and pops it. Keys of xs:unique are settled when their
 * element closes, xs:ID values once the walk is over.
 */
#include "dfe/xsd/xsd_validator.h"

#include "dfe/xsd/serialized_text_reader.h"
#include "dfe/xsd/xsd_content_model.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <forward_list>
#include <string>
#include <vector>

namespace DFeXsd {

namespace {

using DFeTextoSerializado::TagAberta;

// Well below the library's own limits (nesting 256, a text of 10 MB), so
// that it never fails a document accepted here.
constexpr int kMaxNivel = 100;
// Compared with the whole input, declaration included: 8388608 bytes pass, one more is refused.
constexpr qsizetype kMaxTamanho = 8 * 1024 * 1024;

// Matched byte for byte, so a declaration with single quotes or a standalone part is refused.
constexpr std::array<QByteArrayView, 3> kDeclaracoes{"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                                                       "<?xml version=\"1.0\" encoding=\"utf-8\"?>",
                                                       "<?xml version=\"1.0\"?>"};

// A view of the same bytes, not a copy. TValidacao has a member of this name that hides it, hence
// the DFeXsd:: in its calls.
std::string_view Texto(QByteArrayView v)
{
    return std::string_view(v.data(), std::size_t(v.size()));
}

// A value of an xs:unique among the children of an element.
struct TChave {
    // Declared first so that the defaulted comparison groups by constraint: the same value under
    // two constraints is no duplicate.
    std::size_t restricao; // which of the element's
    std::string_view valor;
    auto operator<=>(const TChave &) const = default;
};

struct TQuadro {
    const TElemento *elemento = nullptr;
    TCursor cursor;
    // An index, not an iterator, since FChaves may reallocate as it grows.
    std::size_t inicioChaves = 0; // its children's keys from here
    QByteArrayView texto;         // as written
};

class TValidacao final : public DFeTextoSerializado::Visitante {
public:
    explicit TValidacao(const TSchema &schema) : FSchema(schema)
    {
        FPilha.reserve(32);
    }

    bool Abertura(const TagAberta &tag) override
    {
        if (tag.nivel >= kMaxNivel)
            return false;
        const TElemento *e = nullptr;
        if (FPilha.empty())
            e = FSchema.Raiz(tag.nome, tag.ns);
        else {
            // Refers into FPilha, so it must not be used after the emplace_back below.
            TQuadro &pai = FPilha.back();
            const TTipoComplexo *tipo = pai.elemento->complexo;
            if (!tipo || tipo->conteudo != TConteudo::Elementos ||
                !pai.cursor.Avancar(tipo->modelo, tag.nome, tag.ns, e))
                return false;
            const std::vector<std::string> &unicos = pai.elemento->unicos;
            // The parent's constraints name attributes of its children. A child without the
            // attribute adds no key; two children with the value "1" add {k, "1"} twice, which the
            // parent's close refuses.
            for (std::size_t k = 0; k < unicos.size(); ++k)
                for (const DFeTextoSerializado::Atributo &a : tag.atributos)
                    if (a.nome == QByteArrayView(unicos[k]))
                        FChaves.push_back(TChave{k, Guardar(a.valor)});
        }
        if (!e || !Atributos(*e, tag))
            return false;
        TQuadro &q = FPilha.emplace_back();
        q.elemento = e;
        // Taken after this element's own keys were pushed: those belong to the parent's range.
        q.inicioChaves = FChaves.size();
        return true;
    }

    bool Texto(QByteArrayView escrito) override
    {
        // Text only where a value goes: none between children.
        TQuadro &q = FPilha.back();
        if (!TipoDoValor(*q.elemento))
            return false;
        // Kept undecoded until the close. An element with no text is checked there with an empty
        // value.
        q.texto = escrito;
        return true;
    }

    bool Fechamento(QByteArrayView, qsizetype) override
    {
        TQuadro &q = FPilha.back();
        if (const TTipoSimples *tipo = TipoDoValor(*q.elemento)) {
            if (!tipo->Aceita(DFeXsd::Texto(DFeTextoSerializado::Decodificado(q.texto, FBuffer))))
                return false;
            if (tipo->ehId)
                FIds.push_back(Guardar(q.texto));
        } else if (q.elemento->complexo->conteudo == TConteudo::Elementos &&
                   !q.cursor.PodeTerminar(q.elemento->complexo->modelo))
            return false;
        if (!q.elemento->unicos.empty()) {
            // The tail from here holds just this element's keys, because elements nested in it
            // erased theirs on closing. Sorting it leaves the keys of outer elements alone.
            const auto inicio = FChaves.begin() + std::ptrdiff_t(q.inicioChaves);
            std::sort(inicio, FChaves.end());
            if (std::adjacent_find(inicio, FChaves.end()) != FChaves.end())
                return false;
            FChaves.erase(inicio, FChaves.end());
        }
        FPilha.pop_back();
        return true;
    }

    // Every xs:ID value differs from the others.
    bool IdsUnicos()
    {
        std::sort(FIds.begin(), FIds.end());
        return std::adjacent_find(FIds.begin(), FIds.end()) == FIds.end();
    }

private:
    // The type of the element's value, when it has one.
    static const TTipoSimples *TipoDoValor(const TElemento &e)
    {
        // An element without a simple type must have a complex one, which is dereferenced next.
        if (e.simples)
            return e.simples;
        return e.complexo->conteudo == TConteudo::Simples ? e.complexo->simples : nullptr;
    }

    bool Atributos(const TElemento &e, const TagAberta &tag)
    {
        if (!e.complexo)
            return tag.atributos.empty();
        const std::vector<TAtributo> &declarados = e.complexo->atributos;
        // Each declared attribute has one bit in vistos, and a shift by 64 would be undefined;
        // index 63 is the last that fits.
        if (declarados.size() > 64)
            return false;
        std::uint64_t vistos = 0;
        for (const DFeTextoSerializado::Atributo &a : tag.atributos) {
            const auto d = std::find_if(declarados.begin(), declarados.end(),
                                        [&](const TAtributo &x) { return QByteArrayView(x.nome) == a.nome; });
            if (d == declarados.end())
                return false;
            const QByteArrayView valor = DFeTextoSerializado::Decodificado(a.valor, FBuffer);
            // A fixed value replaces the type check: the decoded text must equal it and fixoValido
            // must hold.
            if (d->fixo ? QByteArrayView(*d->fixo) != valor || !d->fixoValido : !d->tipo->Aceita(DFeXsd::Texto(valor)))
                return false;
            if (d->tipo->ehId)
                FIds.push_back(Guardar(a.valor));
            vistos |= std::uint64_t(1) << (d - declarados.begin());
        }
        // With attributes 0 and 2 present vistos is 5; if attribute 1 is required, its bit (2) is
        // missing and the element is refused.
        for (std::size_t i = 0; i < declarados.size(); ++i)
            if (declarados[i].obrigatorio && !(vistos & (std::uint64_t(1) << i)))
                return false;
        return true;
    }

    // The value of a text or attribute as written, kept for the whole walk.
    std::string_view Guardar(QByteArrayView escrito)
    {
        // Without a reference the view points into the document. Otherwise the text is decoded
        // into a new list node, which never moves, so views of it stay good; "A&amp;B" is then
        // compared as "A&B".
        if (DFeTextoSerializado::InicioDeReferencia(escrito) < 0)
            return DFeXsd::Texto(escrito);
        std::string &s = FGuardados.emplace_front();
        return DFeXsd::Texto(DFeTextoSerializado::Decodificado(escrito, s));
    }

    const TSchema &FSchema;
    std::vector<TQuadro> FPilha;
    std::vector<TChave> FChaves;
    std::vector<std::string_view> FIds;
    std::forward_list<std::string> FGuardados; // decoded values, where they stay put
    // Reused by each decoding, so a result must be consumed before the next one; what has to last
    // goes through Guardar.
    std::string FBuffer;
};

} // namespace

bool Aceita(const TSchema &schema, QByteArrayView xml)
{
    if (xml.size() > kMaxTamanho)
        return false;
    if (xml.startsWith("<?")) {
        const auto d = std::find_if(kDeclaracoes.begin(), kDeclaracoes.end(),
                                    [&](QByteArrayView x) { return xml.startsWith(x); });
        if (d == kDeclaracoes.end())
            return false;
        xml = xml.sliced(d->size());
        while (!xml.isEmpty() && (xml[0] == ' ' || xml[0] == '\t' || xml[0] == '\r' || xml[0] == '\n'))
            xml = xml.sliced(1);
    }
    TValidacao validacao(schema);
    // The IDs are complete only after a full walk, so the order of the two matters.
    return DFeTextoSerializado::Percorrer(xml, validacao, true) && validacao.IdsUnicos();
}

} // namespace DFeXsd
