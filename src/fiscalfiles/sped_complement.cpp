/*
 * Moves the complementary data between the settings file and two structs, and turns two of its
 * typed texts into numbers. Tables pair a section and key with a pointer to the member that holds
 * the value, so one loop loads and one saves from the same rows. The accountant has a table of its
 * own, which both windows' load and save functions run after their own rows. Saving changes just
 * the TMemIniFile it is given; the caller must call UpdateFile. Typed texts are stored unchecked,
 * so a bad one raises when CodigoMunicipio or DiaVencimento reads it during a generation.
 */
#include "fiscalfiles/sped_complement.h"

#include "fiscal/core/convert_error.h"
#include "fiscal/core/ini_file.h"

#include <algorithm>
#include <variant>

namespace {

// One key of the settings file and the member that holds it.
template <class T>
struct TChave {
    const char *secao;
    const char *chave;
    // The alternative held picks the ini call: text, integer or flag. A member of another type
    // needs a new alternative here and a branch in both Ler and Gravar, whose last else takes for
    // granted that a bool is left.
    std::variant<QString T::*, int T::*, bool T::*> membro;
    int padrao = 0; // of an integer key
};

template <class T, size_t N>
T Ler(const TMemIniFile &ini, const TChave<T> (&chaves)[N])
{
    // The member initialisers count just for members without a row: every listed member is
    // overwritten below, a text whose key is missing by an empty one.
    T c;
    for (const TChave<T> &k : chaves) {
        const QString s = QString::fromLatin1(k.secao), id = QString::fromLatin1(k.chave);
        if (auto *m = std::get_if<QString T::*>(&k.membro))
            c.*(*m) = ini.ReadString(s, id, QString());
        else if (auto *m = std::get_if<int T::*>(&k.membro))
            c.*(*m) = ini.ReadInteger(s, id, k.padrao);
        else
            c.*std::get<bool T::*>(k.membro) = ini.ReadBool(s, id, false);
    }
    return c;
}

// Writes every row, empty texts and zeros included, so a value cleared in the window also replaces
// the one stored before.
template <class T, size_t N>
void Gravar(TMemIniFile &ini, const T &c, const TChave<T> (&chaves)[N])
{
    for (const TChave<T> &k : chaves) {
        const QString s = QString::fromLatin1(k.secao), id = QString::fromLatin1(k.chave);
        if (auto *m = std::get_if<QString T::*>(&k.membro))
            ini.WriteString(s, id, c.*(*m));
        else if (auto *m = std::get_if<int T::*>(&k.membro))
            ini.WriteInteger(s, id, c.*(*m));
        else
            ini.WriteBool(s, id, c.*std::get<bool T::*>(k.membro));
    }
}

// The accountant's keys, the same for both windows.
const std::pair<const char *, QString TContador::*> kContador[] = {
    {"NOME", &TContador::NOME},         {"CPF", &TContador::CPF},       {"CRT", &TContador::CRT},
    {"CNPJ", &TContador::CNPJ},         {"CEP", &TContador::CEP},       {"ENDERECO", &TContador::ENDERECO},
    {"NUMERO", &TContador::NUMERO},     {"COMPL", &TContador::COMPL},   {"BAIRRO", &TContador::BAIRRO},
    {"FONE", &TContador::FONE},         {"EMAIL", &TContador::EMAIL},   {"COD_CID", &TContador::COD_CID},
};
// Shared by both windows, so an accountant saved in one is what the other loads.
const QString kSecaoContador = QStringLiteral("BL_0-CONT");

// Kept apart from Ler because a TChave points at direct members of T and cannot reach into the
// nested contador.
void LerContador(const TMemIniFile &ini, TContador &c)
{
    for (const auto &[chave, campo] : kContador)
        c.*campo = ini.ReadString(kSecaoContador, QString::fromLatin1(chave), QString());
}

void GravarContador(TMemIniFile &ini, const TContador &c)
{
    for (const auto &[chave, campo] : kContador)
        ini.WriteString(kSecaoContador, QString::fromLatin1(chave), c.*campo);
}

using F = TComplementoSpedFiscal;
// The strings are the names in the file and need not resemble the members; changing one makes
// values already saved read as missing. ctaH010 is kept under BL_E, not BL_H.
const TChave<F> kSpedFiscal[] = {
    {"BL_0", "SUFRAMA", &F::SUFRAMA},          {"BL_0", "CPF_REG0000", &F::CPF_REG0000},
    {"BL_C", "ctaC170", &F::ctaC170},          {"BL_E", "ctaH010", &F::ctaH010},
    {"BL_E", "DIA_VCTO", &F::diaVcto},         {"BL_E", "COD_REC", &F::codRec},
    {"BL_E", "COD_REC_ST", &F::codRecST},      {"BL_H", "SEM_CUSTO", &F::h010SemCusto},
    {"BL_1", "1100", &F::r1100},               {"BL_1", "1200", &F::r1200},
    {"BL_1", "1600", &F::r1600},               {"BL_1", "1400", &F::r1400},
    {"BL_1", "1700", &F::r1700},               {"0150-CART", "NOME", &F::cartNome},
    {"0150-CART", "END", &F::cartEnd},         {"0150-CART", "CNPJ", &F::cartCNPJ},
    {"0150-CART", "CPF", &F::cartCPF},         {"0150-CART", "CODMUN", &F::cartCodMun},
    {"BL_OUTROS", "chNaoGera150", &F::naoGera150},
};

using P = TComplementoSpedContrib;
// The SUFRAMA and chNaoGera150 rows must keep the section and key they have in kSpedFiscal, or the
// windows stop sharing them.
const TChave<P> kSpedContrib[] = {
    {"BL_0", "SUFRAMA", &P::SUFRAMA},          {"BL_0", "edRecAnterior", &P::recAnterior},
    {"BL_0", "cbSituacao", &P::situacao},      {"BL_0", "cbIncidTrib", &P::incidTrib},
    {"BL_0", "cbIND_APRO_CRED", &P::aproCred}, {"BL_0", "cbCodTipoCTA", &P::codTipoCta},
    {"BL_C", "edCtaC175", &P::ctaC175},        {"BL_C", "cbIndEscri", &P::indEscri},
    {"BL_OUTROS", "chNaoGera150", &P::naoGera150},
};

} // namespace

int CodigoMunicipio(const QString &valor, const QString &grupo)
{
    int codigo = 0;
    // The trimmed copy serves this test alone; the text goes on to TryStrToInt as typed.
    if (valor.trimmed().isEmpty())
        throw EConvertError(QStringLiteral("\"COD. MUN.\" de \"%1\" não informado").arg(grupo));
    // A number too large for an int, such as 99999999999, also ends here.
    if (!TryStrToInt(valor, codigo))
        throw EConvertError(QStringLiteral("\"COD. MUN.\" de \"%1\" inválido: \"%2\"").arg(grupo, valor));
    return codigo;
}

int DiaVencimento(const QString &valor)
{
    const QString dia = valor.trimmed();
    // Checked by hand because toInt would also take a sign, as in "+5". Two characters at most
    // lets "05" through as 5 and refuses "100".
    const bool digitos = !dia.isEmpty() && dia.size() <= 2 &&
                         std::all_of(dia.begin(), dia.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!digitos || dia.toInt() < 1 || dia.toInt() > 31)
        throw EConvertError(
            QStringLiteral("\"E116 DIA VENC.\" inválido: \"%1\"; informe um dia do mês, de 1 a 31, em D. COMPLEMENTAR")
                .arg(valor));
    return dia.toInt();
}

TComplementoSpedFiscal LerComplementoSpedFiscal(const TMemIniFile &ini)
{
    // Ler leaves diaVcto empty when the key is missing, losing the initial "10"; the check below
    // puts it back.
    TComplementoSpedFiscal c = Ler(ini, kSpedFiscal);
    // A key missing or left empty is the default day; any other text is shown as it is.
    if (c.diaVcto.trimmed().isEmpty())
        c.diaVcto = TComplementoSpedFiscal().diaVcto;
    LerContador(ini, c.contador);
    return c;
}

void GravarComplemento(TMemIniFile &ini, const TComplementoSpedFiscal &c)
{
    // diaVcto goes out as typed, even when it is no day; fGeraBloco_E is where it raises.
    Gravar(ini, c, kSpedFiscal);
    GravarContador(ini, c.contador);
}

TComplementoSpedContrib LerComplementoSpedContrib(const TMemIniFile &ini)
{
    TComplementoSpedContrib c = Ler(ini, kSpedContrib);
    LerContador(ini, c.contador);
    return c;
}

void GravarComplemento(TMemIniFile &ini, const TComplementoSpedContrib &c)
{
    Gravar(ini, c, kSpedContrib);
    GravarContador(ini, c.contador);
}
