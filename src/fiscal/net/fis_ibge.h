// The municipality lookup: Brazilian states and municipalities by IBGE code
// or by name, downloaded from the IBGE localities service (JSON over HTTPS)
// and kept in memory and in a pipe-separated cache file, so that later runs
// need no download.
//
//   TFisIBGE ibge;
//   ibge.SetCacheArquivo(QStringLiteral("/var/lib/vnfiscor/FisIBGE.txt"));
//   if (ibge.BuscarPorCodigo(3550308) == 1)
//       name = ibge.Cidades()[0].Municipio;                          // "São Paulo"
//   ibge.BuscarPorNome(QStringLiteral("São"), QStringLiteral("SP"));  // names beginning "São"
//
// Cache file (Windows-1252, CR LF, no header), states in code order, each
// followed by its municipalities in code order:
//   35|SP|São Paulo|SE|Sudeste|0|0
//   3550308|São Paulo|35|SP|0|0
#pragma once

#include "fiscal/net/fis_http.h"
#include "fiscal/core/fis_object_list.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

class TFisIBGE;

class EFisIBGEException : public std::runtime_error {
public:
    explicit EFisIBGEException(const QString &message);
    QString Message() const { return QString::fromUtf8(what()); }
};

// One state.
class TFisIBGEUF {
public:
    int CodUF = 0;
    QString UF;
    QString Nome;
    QString CodRegiao;
    QString Regiao;
    double Area = 0;
    int Populacao = 0;
    // Its municipalities are in the municipality list.
    bool CidadesCarregadas = false;

    // The cache line (7 fields). SetAsString raises EFisIBGEException
    // "Linha de UF inválida: ..." for a line of another shape.
    QString AsString() const;
    void SetAsString(const QString &line);
};

// One municipality.
class TFisIBGECidade {
public:
    int CodMunicipio = 0;
    QString Municipio;
    // The name as sorted and searched: Municipio itself, or without accents
    // and in lower case when the lookup ignores case and accents.
    QString MunicipioIdx;
    int CodUF = 0;
    QString UF;
    double Area = 0;
    int Populacao = 0;

    // The cache line (6 fields). SetAsString raises EFisIBGEException
    // "Linha de Cidade inválida: ..." for a line of another shape.
    QString AsString() const;
    void SetAsString(const QString &line);
    // Copies every field but MunicipioIdx.
    void Assign(const TFisIBGECidade &source);
};

class TFisIBGEUFs : public TFisObjectList<TFisIBGEUF> {
public:
    explicit TFisIBGEUFs(TFisIBGE *owner) : fFisIBGE(owner) {}
    TFisIBGE *FisIBGE() const { return fFisIBGE; }

    void Clear() override;
    // Index of the state of that code (the list is sorted by code first), or -1.
    int Find(int ACodUF);
    // Index of the state of that abbreviation (any case), in list order, or -1.
    int Find(const QString &AUF) const;
    // Code of the state of that abbreviation, or -1.
    int UFToCodUF(const QString &AUF) const;
    // Replaces the list with the states of an answer of the states request.
    void AddFromJSonStr(const QString &AJSonStr);

private:
    enum TOrdem { ordNenhuma, ordCodigo };
    TFisIBGE *fFisIBGE;
    TOrdem fOrdem = ordNenhuma;
};

class TFisIBGECidades : public TFisObjectList<TFisIBGECidade> {
public:
    explicit TFisIBGECidades(TFisIBGE *owner) : fFisIBGE(owner) {}
    TFisIBGE *FisIBGE() const { return fFisIBGE; }

    void Clear() override;
    // Appends a copy of the municipality (its MunicipioIdx made anew).
    TFisIBGECidade *Copy(const TFisIBGECidade &source);
    // Index of the municipality of that code, or, when not exact, the index
    // at which it would stand; -1 when absent. Sorts by code first.
    int Find(int ACodMunicipio, bool Exato = true);
    // Index of the first municipality whose MunicipioIdx equals the name, or,
    // when not exact, of the first not below it; -1 when there is none, for
    // an empty list and for an empty name. Sorts by MunicipioIdx first.
    int Find(const QString &AMunicipioIdx, bool Exato);
    // Appends the municipalities of an answer of a municipalities request.
    void AddFromJSonStr(const QString &AJSonStr);
    // Sorts by code unless already so.
    void OrdenarPorCodigo();

private:
    enum TOrdem { ordNenhuma, ordCodigo, ordNome };
    TFisIBGE *fFisIBGE;
    TOrdem fOrdem = ordNenhuma;
};

// Handler of the cache events: fills (OnLerCache) or receives (OnGravarCache)
// the cache lines; setting Tratado keeps the lookup from using the file.
using TFisIBGELerGravarCache = std::function<void(QStringList &ALinhas, bool &Tratado)>;

class TFisIBGE : public TFisHTTP {
public:
    TFisIBGE();
    ~TFisIBGE() override;

    // Number of municipalities found (0 or 1), left in Cidades. Raises
    // EFisIBGEException for a code of 0 or of an unknown state.
    int BuscarPorCodigo(int ACodMun);
    // Number of municipalities found, left in Cidades: with Exata the first
    // of that name (within the state AUF when given); otherwise the first name
    // not below ACidade and every later one that begins with it. Raises
    // EFisIBGEException for a blank name or an unknown state.
    int BuscarPorNome(const QString &ACidade, const QString &AUF = QString(), bool Exata = false);

    // Makes sure the 27 states are known (reading the cache first).
    void ObterUFs();
    // Makes sure the municipalities of all states / of one state are loaded.
    void ObterCidades();
    void ObterCidades(int ACodUF);
    // Code of the state of that abbreviation (any case), or -1.
    int UFToCodUF(const QString &AUF);

    // Reads the cache into the lists (also marks it read when nothing was).
    void CarregarCache();
    // Writes the lists to the cache. Raises EFisIBGEException when no states
    // or no municipalities are in memory.
    void SalvarCache();
    // The cache lines of the lists, municipalities sorted by code.
    void SalvarCidades(QStringList &AStringList);

    // The cache file; a bare file name is completed with the program folder.
    QString CacheArquivo();
    void SetCacheArquivo(const QString &value) { fCacheArquivo = value; }
    // Days a cache file stays valid; 0: no expiry.
    int CacheDiasValidade() const { return fCacheDiasValidade; }
    void SetCacheDiasValidade(int value) { fCacheDiasValidade = value; }
    // Sort and search names without accents and in lower case. A change makes
    // the next use read the cache again.
    bool IgnorarCaixaEAcentos() const { return fIgnorarCaixaEAcentos; }
    void SetIgnorarCaixaEAcentos(bool value);
    // The IBGE service's address (scheme and host, no path).
    const QString &BaseURL() const { return fBaseURL; }
    void SetBaseURL(const QString &value) { fBaseURL = value; }

    // Raised after every search.
    void SetOnBuscaEfetuada(std::function<void()> handler) { fOnBuscaEfetuada = std::move(handler); }
    void SetOnGravarCache(TFisIBGELerGravarCache handler) { fOnGravarCache = std::move(handler); }
    void SetOnLerCache(TFisIBGELerGravarCache handler) { fOnLerCache = std::move(handler); }

    // All known states, all loaded municipalities, and copies of those the
    // last search found.
    TFisIBGEUFs &ListaUFs() { return fListaUFs; }
    TFisIBGECidades &ListaCidades() { return fListaCidades; }
    TFisIBGECidades &Cidades() { return fCidades; }

    // The form of a name that MunicipioIdx holds.
    QString IndiceNome(const QString &nome) const;

private:
    // GET of a path of the service; the answer decompressed and decoded.
    QString Consultar(const QString &path);

    QString fCacheArquivo = QStringLiteral("FisIBGE.txt");
    int fCacheDiasValidade = 0;
    bool fIgnorarCaixaEAcentos = false;
    bool fCacheLido = false;
    QString fBaseURL = QStringLiteral("https://servicodados.ibge.gov.br");
    std::function<void()> fOnBuscaEfetuada;
    TFisIBGELerGravarCache fOnGravarCache;
    TFisIBGELerGravarCache fOnLerCache;
    TFisIBGEUFs fListaUFs{this};
    TFisIBGECidades fListaCidades{this};
    TFisIBGECidades fCidades{this};
};
