#include "dfe/xsd/xsd_pattern.h"

#include "dfe/xsd/xsd_pattern_syntax.h"
#include "testing/test_paths.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlregexp.h>

#include <gtest/gtest.h>

#include <QDir>

#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using DFeXsd::TPadrao;
using namespace std::string_literals;

// libxml2's own matcher of schema patterns: the judge of ours.
class TJuiz {
public:
    explicit TJuiz(const std::string& padrao)
        : r_(xmlRegexpCompile(reinterpret_cast<const xmlChar*>(padrao.c_str())))
    {
    }
    ~TJuiz() { xmlRegFreeRegexp(r_); }
    TJuiz(const TJuiz&) = delete;
    TJuiz& operator=(const TJuiz&) = delete;

    bool Compilou() const { return r_ != nullptr; }
    bool Aceita(const std::string& valor) const
    {
        return xmlRegexpExec(r_, reinterpret_cast<const xmlChar*>(valor.c_str())) == 1;
    }

private:
    xmlRegexpPtr r_;
};

std::string Utf8(char32_t c)
{
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

std::string Utf8(const std::vector<char32_t>& codigos)
{
    std::string s;
    for (char32_t c : codigos)
        s += Utf8(c);
    return s;
}

// The code points of a valid UTF-8 string.
std::vector<char32_t> Codigos(const std::string& s)
{
    std::vector<char32_t> r;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k)
            c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        r.push_back(c);
        i += n;
    }
    return r;
}

void ColetarPadroes(xmlNode* no, std::set<std::string>& padroes)
{
    for (; no; no = no->next) {
        if (no->type != XML_ELEMENT_NODE)
            continue;
        if (xmlStrEqual(no->name, BAD_CAST "pattern") && no->ns
            && xmlStrEqual(no->ns->href, BAD_CAST "http://www.w3.org/2001/XMLSchema")) {
            if (xmlChar* v = xmlGetProp(no, BAD_CAST "value")) {
                padroes.insert(reinterpret_cast<const char*>(v));
                xmlFree(v);
            }
        }
        ColetarPadroes(no->children, padroes);
    }
}

// The distinct pattern facets of the schema files (all .xsd of the folder
// when no names are given), values as the XML parser decodes them.
std::set<std::string> PadroesDosEsquemas(const std::vector<std::string>& nomes = {})
{
    const std::string pasta = (vnftest::SharedDir() + "/schemas/PL_009_V4/").toStdString();
    std::vector<std::string> arquivos = nomes;
    if (arquivos.empty())
        for (const QString& n : QDir(QString::fromStdString(pasta)).entryList({"*.xsd"}, QDir::Files))
            arquivos.push_back(n.toStdString());
    std::set<std::string> padroes;
    for (const std::string& nome : arquivos) {
        xmlDoc* doc = xmlReadFile((pasta + nome).c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        if (!doc)
            continue; // one file of the package is not well-formed
        ColetarPadroes(xmlDocGetRootElement(doc), padroes);
        xmlFreeDoc(doc);
    }
    return padroes;
}

const std::vector<std::string> kArquivosNFe = {"leiauteNFe_v4.00.xsd", "tiposBasico_v4.00.xsd",
                                               "xmldsig-core-schema_v1.01.xsd"};

// Patterns of the layout that libxml2 matches more widely than written: when
// two branches open with a counted class, it lets one count run on into the
// other ([0-9]{2}|[0-9]{3} takes "1234"). The compiled pattern refuses those
// values, so they go to libxml2, which keeps its verdict.
const std::set<std::string> kLibxml2AceitaDemais = {
    "[0-9]{2}|[0-9]{8}",
    "[0-9]{2}[0]{1}[1-9]{1}|[0-9]{2}[1]{1}[0-2]{1}",
    "[A-Z]{2,3}[0-9]{4}|[A-Z]{3,4}[0-9]{3}|[A-Z0-9]{7}",
};

// Values made from the pattern's tree, so that they match it: a random
// branch, a random count, a random character of each class (mostly from
// U+0000..U+00FF, where the documents' text lives).
class TGerador {
public:
    TGerador(const DFeXsd::Sintaxe::TArvore& arvore, std::mt19937& rng) : arvore_(arvore), rng_(rng) {}

    std::vector<char32_t> Gerar()
    {
        std::vector<char32_t> r;
        Gerar(arvore_.raiz, r);
        return r;
    }

private:
    using TNo = DFeXsd::Sintaxe::TNo;
    const DFeXsd::Sintaxe::TArvore& arvore_;
    std::mt19937& rng_;

    std::uint32_t Sorteio(std::uint32_t de, std::uint32_t ate)
    {
        return std::uniform_int_distribution<std::uint32_t>(de, ate)(rng_);
    }

    char32_t Escolher(const DFeXsd::Sintaxe::TConjunto& conjunto)
    {
        const auto xml = conjunto.Intersecao(DFeXsd::Sintaxe::CaracteresXml());
        const auto baixos = xml.Intersecao(DFeXsd::Sintaxe::TConjunto(0, 0xFF));
        const auto& de = (!baixos.Faixas().empty() && Sorteio(0, 3) != 0) ? baixos : xml;
        std::uint64_t total = 0;
        for (const auto& f : de.Faixas())
            total += f.ate - f.de + 1;
        std::uint64_t k = std::uniform_int_distribution<std::uint64_t>(0, total - 1)(rng_);
        for (const auto& f : de.Faixas()) {
            if (k <= f.ate - f.de)
                return f.de + static_cast<char32_t>(k);
            k -= f.ate - f.de + 1;
        }
        return 0;
    }

    void Gerar(const TNo& no, std::vector<char32_t>& r)
    {
        switch (no.tipo) {
        case TNo::Tipo::Classe:
            r.push_back(Escolher(arvore_.folhas[no.folha]));
            break;
        case TNo::Tipo::Sequencia:
            for (const TNo& f : no.filhos)
                Gerar(f, r);
            break;
        case TNo::Tipo::Alternativa:
            Gerar(no.filhos[Sorteio(0, static_cast<std::uint32_t>(no.filhos.size() - 1))], r);
            break;
        case TNo::Tipo::Repeticao: {
            const std::uint32_t acima = no.maximo == DFeXsd::Sintaxe::kSemLimite ? 8 : std::min<std::uint32_t>(no.maximo - no.minimo, 8);
            std::uint32_t n = no.minimo + Sorteio(0, acima);
            if (no.maximo != DFeXsd::Sintaxe::kSemLimite && Sorteio(0, 3) == 0)
                n = no.maximo;
            for (std::uint32_t i = 0; i < n; ++i)
                Gerar(no.filhos.front(), r);
            break;
        }
        }
    }
};

// The meaning of the pattern's tree, by brute force: the positions where a
// match of `no` that starts at one of `inicios` can end. The automaton must
// agree with it on every value.
class TOraculo {
public:
    explicit TOraculo(const DFeXsd::Sintaxe::TArvore& arvore) : arvore_(arvore) {}

    bool Aceita(const std::vector<char32_t>& valor) const
    {
        TPosicoes inicio(valor.size() + 1, 0);
        inicio[0] = 1;
        return Fins(arvore_.raiz, inicio, valor).back() != 0;
    }

private:
    using TNo = DFeXsd::Sintaxe::TNo;
    using TPosicoes = std::vector<unsigned char>;
    const DFeXsd::Sintaxe::TArvore& arvore_;

    static bool Vazio(const TPosicoes& a) { return std::find(a.begin(), a.end(), 1) == a.end(); }

    static void Unir(TPosicoes& a, const TPosicoes& b)
    {
        for (std::size_t i = 0; i < a.size(); ++i)
            a[i] |= b[i];
    }

    TPosicoes Fins(const TNo& no, const TPosicoes& inicios, const std::vector<char32_t>& v) const
    {
        TPosicoes fins(inicios.size(), 0);
        if (Vazio(inicios))
            return fins;
        switch (no.tipo) {
        case TNo::Tipo::Classe:
                for (std::size_t i = 0; i < v.size(); ++i)
                fins[i + 1] = inicios[i] && arvore_.folhas[no.folha].Contem(v[i])
                              && DFeXsd::Sintaxe::CaracteresXml().Contem(v[i]);
            return fins;
        case TNo::Tipo::Sequencia: {
            TPosicoes atual = inicios;
            for (const TNo& f : no.filhos)
                atual = Fins(f, atual, v);
            return atual;
        }
        case TNo::Tipo::Alternativa:
            for (const TNo& f : no.filhos)
                Unir(fins, Fins(f, inicios, v));
            return fins;
        case TNo::Tipo::Repeticao: {
            TPosicoes atual = inicios;
            if (no.minimo == 0)
                fins = inicios;
            for (std::uint32_t k = 1; k <= no.minimo || (no.maximo != DFeXsd::Sintaxe::kSemLimite && k <= no.maximo); ++k) {
                if (Vazio(atual))
                    break;
                atual = Fins(no.filhos.front(), atual, v);
                if (k >= no.minimo)
                    Unir(fins, atual);
            }
            if (no.maximo == DFeXsd::Sintaxe::kSemLimite) {
                for (TPosicoes novos = atual; !Vazio(novos);) {
                    TPosicoes seguinte = Fins(no.filhos.front(), novos, v);
                    for (std::size_t i = 0; i < seguinte.size(); ++i)
                        seguinte[i] = seguinte[i] && !fins[i];
                    Unir(fins, seguinte);
                    novos = std::move(seguinte);
                }
            }
            return fins;
        }
        }
        return fins;
    }
};

// What one pattern was tried with, and how libxml2, the pattern's tree and
// the compiled automaton answered.
struct TConfronto {
    int valores = 0;
    int aceitos = 0;
    std::vector<std::string> largos;      // accepted, libxml2 refuses: a fault
    std::vector<std::string> divergentes; // the automaton differs from the tree
    std::vector<std::string> estreitos;   // libxml2 accepts, the tree refuses
};

// Random strings over the pattern's own characters and some common ones,
// values made from the pattern, and those values changed in one place.
TConfronto Confrontar(const std::string& padrao, const TPadrao& nosso, const TJuiz& juiz, std::mt19937& rng)
{
    std::vector<char32_t> alfabeto = Codigos(padrao);
    for (char32_t c : U"0123456789aZ .,Áçÿ€\t\n-:/")
        if (c)
            alfabeto.push_back(c);
    const auto letra = [&] { return alfabeto[std::uniform_int_distribution<std::size_t>(0, alfabeto.size() - 1)(rng)]; };
    const auto ate = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n)(rng); };

    std::vector<std::vector<char32_t>> valores;
    for (int i = 0; i < 150; ++i) {
        std::vector<char32_t> v(ate(70));
        for (char32_t& c : v)
            c = letra();
        valores.push_back(v);
    }
    const auto arvore = DFeXsd::Sintaxe::Analisar(padrao);
    TGerador gerador(*arvore, rng);
    for (int i = 0; i < 150; ++i) {
        std::vector<char32_t> v = gerador.Gerar();
        valores.push_back(v);
        const std::size_t onde = ate(v.size());
        switch (ate(3)) {
        case 0: if (onde < v.size()) v[onde] = letra(); break;
        case 1: if (onde < v.size()) v.erase(v.begin() + static_cast<std::ptrdiff_t>(onde)); break;
        case 2: v.insert(v.begin() + static_cast<std::ptrdiff_t>(onde), letra()); break;
        default: if (onde < v.size()) v.insert(v.begin() + static_cast<std::ptrdiff_t>(onde), v[onde]); break;
        }
        valores.push_back(v);
    }

    const TOraculo oraculo(*arvore);
    TConfronto r;
    for (const std::vector<char32_t>& codigos : valores) {
        const std::string v = Utf8(codigos);
        const bool nos = nosso.Aceita(v);
        const bool ele = juiz.Aceita(v);
        const bool arv = oraculo.Aceita(codigos);
        ++r.valores;
        r.aceitos += nos;
        if (nos && !ele)
            r.largos.push_back(v);
        if (nos != arv)
            r.divergentes.push_back(v);
        if (ele && !arv)
            r.estreitos.push_back(v);
    }
    return r;
}

TEST(TPadrao, HeaderExample)
{
    const auto p = TPadrao::Compilar("[0-9]{1,3}(\\.[0-9]{2})?");
    ASSERT_TRUE(p.has_value());
    EXPECT_TRUE(p->Aceita("12.50"));
    EXPECT_TRUE(p->Aceita("7"));
    EXPECT_FALSE(p->Aceita("12.5"));
    EXPECT_FALSE(p->Aceita("1234"));
    EXPECT_FALSE(TPadrao().Aceita(""));
}

struct TCaso {
    const char* padrao;
    std::string valor;
    bool aceita;
    // libxml2 accepts what we refuse (we are narrower on purpose).
    bool juizAceitaMais = false;
};

// The syntax, value by value; libxml2 must agree except where marked.
TEST(TPadrao, SyntaxCasesAgreeWithLibxml2)
{
    const TCaso casos[] = {
        // Implicitly anchored; '^' and '$' are ordinary characters.
        {"abc", "abc", true}, {"abc", "abcd", false}, {"abc", "xabc", false}, {"", "", true}, {"", "a", false},
        {"^a$", "^a$", true}, {"^a$", "a", false},
        // Nested groups with counts, {0}, {n,}, empty branches.
        {"(a(bc){2})+d", "abcbcd", true}, {"(a(bc){2})+d", "abcbcabcbcd", true}, {"(a(bc){2})+d", "abcd", false},
        {"((ab|c){2,3}d)?", "", true}, {"((ab|c){2,3}d)?", "abcd", true}, {"((ab|c){2,3}d)?", "ccabd", true},
        {"((ab|c){2,3}d)?", "cd", false}, {"((ab|c){2,3}d)?", "abababcd", false},
        {"a{0}b", "b", true}, {"a{0}b", "ab", false}, {"[0-9]{0}|[0-9]{2}", "", true}, {"[0-9]{0}|[0-9]{2}", "1", false},
        {"a{2,}", "a", false}, {"a{2,}", "aa", true}, {"a{2,}", "aaaaaaa", true}, {"a{0,0}", "", true},
        {"a|", "", true}, {"a|", "a", true}, {"a|", "b", false}, {"|a", "", true}, {"()", "", true},
        {"(a|bc)+d", "abcad", true}, {"(a|bc)+d", "d", false}, {"x(y?)z", "xz", true},
        // libxml2 lets the count of one branch run on into another.
        {"[0-9]{2}|[0-9]{3}", "1234", false, true},
        // Classes: '-' at the ends, ranges, negation.
        {"[-a]", "-", true}, {"[a-]", "-", true}, {"[a-c-]", "b", true}, {"[^-a]", "-", false},
        {"[^-a]", "b", true}, {"[^a-]", "b", true},
        // libxml2 takes a last '-' of a negated class as a character it accepts.
        {"[^a-]", "-", false, true},
        {"[+-/]", ".", true}, {"[+-/]", "0", false}, {"[+-\\-]", ",", true}, {"[1,3-9]", ",", true},
        {"[1,3-9]", "2", false}, {"[^0-9]", "a", true}, {"[^0-9]", "5", false}, {"[^0-9]", "\n", true},
        // Single-character escapes, in and out of classes.
        {"\\n\\r\\t", "\n\r\t", true}, {"\\\\\\|\\.\\-\\^\\?\\*\\+\\{\\}\\(\\)\\[\\]", "\\|.-^?*+{}()[]", true},
        {"[\\-,\\+]", "-", true}, {"[\\-,\\+]", "\\", false}, {"[\\[\\]\\^]{3}", "[]^", true}, {"a\\.b", "axb", false},
        // Multi-character escapes and '.'.
        {"\\s", "\t", true}, {"\\s", " ", true}, {"\\s", "\xC2\xA0", false}, {"\\S", "a", true}, {"\\S", " ", false},
        {"\\d", "5", true}, {"\\d", "\xD9\xA3", false, true}, {"\\D", "a", true}, {"\\D", "5", false},
        {"\\D", "\xE2\x82\xAC", false, true}, {"[^\\d]", "a", true}, {"[^\\d]", "\xC3\xA9", true},
        {"[^\\d]", "\xE2\x82\xAC", false, true}, {"[^\\D]", "5", true}, {"[\\s\\d]+", " 1\t2", true},
        {".", "\n", false}, {".", "\r", false}, {".", "\t", true}, {".", "\xC3\xA9", true}, {".", "\xF0\x9F\x98\x80", true},
        // UTF-8 ranges, several bytes a character.
        {"[!-\xC3\xBF]", "\xC3\xBF", true}, {"[!-\xC3\xBF]", "\xC4\x80", false}, {"[!-\xC3\xBF]", " ", false},
        {"[\xC3\xA0-\xC3\xBC]+", "\xC3\xA7\xC3\xA3\xC3\xA9", true}, {"[\xCE\xB1-\xCF\x89]{2}", "\xCE\xBB\xCE\xBC", true},
        {"\xE2\x82\xAC[0-9]", "\xE2\x82\xAC" "5", true}, {"[\xF0\x90\x80\x80-\xF0\x90\x80\x82]", "\xF0\x90\x80\x81", true},
        // A value that is not UTF-8, or holds what XML forbids, is refused.
        {"[!-\xC3\xBF]*", "\xC3", false}, {"[!-\xC3\xBF]*", "\xC0\xA1", false, true},
        {".*", "\xED\xA0\x80", false}, {".*", "a\x01", false}, {".*", "a\0b"s, false, true},
        // Common types of the documents.
        {"[!-\xC3\xBF]{1}[ -\xC3\xBF]{0,}[!-\xC3\xBF]{1}|[!-\xC3\xBF]{1}", "Venda ao consumidor", true},
        {"[!-\xC3\xBF]{1}[ -\xC3\xBF]{0,}[!-\xC3\xBF]{1}|[!-\xC3\xBF]{1}", " Venda", false},
        {"[!-\xC3\xBF]{1}[ -\xC3\xBF]{0,}[!-\xC3\xBF]{1}|[!-\xC3\xBF]{1}", "x", true},
        {"0|0\\.[0-9]{2}|[1-9]{1}[0-9]{0,12}(\\.[0-9]{2})?", "123.45", true},
        {"0|0\\.[0-9]{2}|[1-9]{1}[0-9]{0,12}(\\.[0-9]{2})?", "0.5", false},
        {"0|0\\.[0-9]{2}|[1-9]{1}[0-9]{0,12}(\\.[0-9]{2})?", "0123", false},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE("pattern '"s + c.padrao + "', value '" + c.valor + "'");
        const auto p = TPadrao::Compilar(c.padrao);
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(p->Aceita(c.valor), c.aceita);
        const TJuiz juiz(c.padrao);
        ASSERT_TRUE(juiz.Compilou());
        // libxml2 reads a C string: a value with a NUL is judged on its start.
        EXPECT_EQ(juiz.Aceita(c.valor), c.aceita || c.juizAceitaMais);
    }
}

TEST(TPadrao, RefusesWhatItDoesNotKnow)
{
    const std::string fundo(50, '(');
    const std::string fundoFim(50, ')');
    const std::string recusados[] = {
        // Escapes and forms the engine leaves to libxml2.
        "\\p{Lu}", "\\P{Lu}", "\\i", "\\I", "\\c", "\\C", "\\w", "\\W", "[\\p{Nd}]", "[a-z-[aeiou]]",
        // What libxml2 reads otherwise than the schema language does.
        "[a-c-e]", "[\\d-z]", "[\\--/]", "[--/]", "[+--]", "{a}", "a}", "]",
        // Plain errors.
        "(a", "a)", "[a", "[]", "[^]", "[a[b]", "a**", "*a", "+", "a{2,1}", "a{,2}", "a{", "a{1", "[z-a]", "\\",
        "\\x", "a\\", "\xC3", "\xC0\xA1", "a\0b"s, "\x01",
        // Where libxml2's matcher refuses values the pattern matches: a count
        // on a group holding a repeat or an empty part, one character with
        // two counts at one step, a negated class beside a class sharing a
        // character.
        "(a?){2}", "(ab?){1}", "(a|){1,2}", "(ab){0}c", "([^a]){0}[a-c]{2,}", "(a(bc){2}){1,2}d", "(){2}", "a|a{2}", "b{1,}|b{1}", "x(a|b?a{2})",
        "[a-c]+[^a]", "[^a]|[ab]c", "[^ab]{1,3}[a-z]",
        // Unbounded repeats of varying parts, too large an automaton.
        "(a*)*", "(a?b)+", "([0-9]{1,3})*", "a{100001}", "(a{1000}){1000}", "(a|b)*a(a|b){20}",
        fundo + "a" + fundoFim,
    };
    // More classes than an automaton may hold, though none reads anything.
    std::string muitasClasses;
    for (int i = 0; i < 30000; ++i)
        muitasClasses += "[a-b]{0}";
    for (const std::string& p : recusados)
        EXPECT_FALSE(TPadrao::Compilar(p).has_value()) << "pattern '" << p << "'";
    EXPECT_FALSE(TPadrao::Compilar(muitasClasses).has_value());
    EXPECT_TRUE(TPadrao::Compilar(std::string(49, '(') + "a" + std::string(49, ')')).has_value());
}

// Small random patterns of every form the engine takes (counts on classes
// and groups, branches, negated classes, '.', escapes), over every value of
// up to five characters: what compiles never accepts what libxml2 refuses,
// and means what its tree means.
TEST(TPadrao, RandomPatternsAreNeverWiderThanLibxml2)
{
    std::mt19937 rng(4019);
    const auto sorteio = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    const char* const atomos[] = {"a", "b", "c", "1", "[ab]", "[bc]", "[^a]", "[^\\s]", ".", "\\.", "[a-c]", "\\s", "\\S", "\\d"};
    const char* const contagens[] = {"?", "*", "+", "{0}", "{1}", "{2}", "{3}", "{0,2}", "{1,3}", "{2,}", "{0,}"};
    std::function<std::string(int)> expressao = [&](int nivel) {
        std::string r;
        do {
            if (!r.empty() || sorteio(4) == 0)
                r += '|';
            for (std::size_t n = sorteio(4); n > 0; --n) {
                r += nivel < 3 && sorteio(4) == 0 ? "(" + expressao(nivel + 1) + ")" : atomos[sorteio(std::size(atomos))];
                if (sorteio(2) == 0)
                    r += contagens[sorteio(std::size(contagens))];
            }
        } while (sorteio(3) == 0);
        return r;
    };
    std::vector<std::string> valores{""};
    for (std::size_t de = 0, ate = 1; valores.back().size() < 5; de = ate, ate = valores.size())
        for (std::size_t i = de; i < ate; ++i)
            for (char c : std::string("ab.c 1"))
                valores.push_back(valores[i] + c);

    int compilados = 0;
    for (int i = 0; i < 2000; ++i) {
        const std::string padrao = expressao(0);
        const auto nosso = TPadrao::Compilar(padrao);
        if (!nosso)
            continue;
        ++compilados;
        const TJuiz juiz(padrao);
        ASSERT_TRUE(juiz.Compilou()) << padrao;
        const auto arvore = DFeXsd::Sintaxe::Analisar(padrao);
        const TOraculo oraculo(*arvore);
        for (const std::string& v : valores) {
            const bool aceita = nosso->Aceita(v);
            if (aceita && !juiz.Aceita(v))
                ADD_FAILURE() << "pattern '" << padrao << "' accepts '" << v << "', libxml2 refuses it";
            if (v.size() <= 4 && aceita != oraculo.Aceita(Codigos(v)))
                ADD_FAILURE() << "pattern '" << padrao << "': the automaton and the pattern differ on '" << v << "'";
        }
    }
    EXPECT_GT(compilados, 1000);
}

// Every pattern of the NF-e layout compiles, and over many values accepts
// what libxml2 accepts, save where libxml2 is wider than the pattern, and
// nothing else.
TEST(TPadrao, NFePatternsAgreeWithLibxml2)
{
    const std::set<std::string> padroes = PadroesDosEsquemas(kArquivosNFe);
    ASSERT_GE(padroes.size(), 80u);
    std::mt19937 rng(19);
    int aceitos = 0;
    for (const std::string& padrao : padroes) {
        SCOPED_TRACE("pattern '" + padrao + "'");
        const auto nosso = TPadrao::Compilar(padrao);
        ASSERT_TRUE(nosso.has_value());
        const TJuiz juiz(padrao);
        ASSERT_TRUE(juiz.Compilou());
        const TConfronto r = Confrontar(padrao, *nosso, juiz, rng);
        for (const std::string& v : r.largos)
            ADD_FAILURE() << "accepts '" << v << "', libxml2 refuses it";
        for (const std::string& v : r.divergentes)
            ADD_FAILURE() << "the automaton and the pattern differ on '" << v << "'";
        if (!kLibxml2AceitaDemais.contains(padrao))
            for (const std::string& v : r.estreitos)
                ADD_FAILURE() << "refuses '" << v << "', libxml2 accepts it";
        EXPECT_GE(r.aceitos, 50) << "too few matching values tried";
        aceitos += r.aceitos;
    }
    EXPECT_GT(aceitos, 10000);
}

// Every pattern of the schema package compiles, never accepts a value libxml2
// refuses, and means what its tree means.
TEST(TPadrao, AllSchemaPatternsAreNeverWiderThanLibxml2)
{
    const std::set<std::string> padroes = PadroesDosEsquemas();
    ASSERT_GE(padroes.size(), 120u);
    std::mt19937 rng(1919);
    int compilados = 0;
    for (const std::string& padrao : padroes) {
        SCOPED_TRACE("pattern '" + padrao + "'");
        const auto nosso = TPadrao::Compilar(padrao);
        if (!nosso)
            continue;
        ++compilados;
        const TJuiz juiz(padrao);
        ASSERT_TRUE(juiz.Compilou());
        const TConfronto r = Confrontar(padrao, *nosso, juiz, rng);
        for (const std::string& v : r.largos)
            ADD_FAILURE() << "accepts '" << v << "', libxml2 refuses it";
        for (const std::string& v : r.divergentes)
            ADD_FAILURE() << "the automaton and the pattern differ on '" << v << "'";
    }
    EXPECT_EQ(compilados, static_cast<int>(padroes.size()));
}

} // namespace
