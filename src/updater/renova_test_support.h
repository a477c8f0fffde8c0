// Test support of the updater: one update server for the test program (a
// local HTTPS server with its own CA answering from published files), the
// Ed25519 key that signs them (openssl), archives made with 7-Zip or tar,
// a program folder with its vnRenova.ini, the package lines of a list with
// their SHA-256, and a snapshot of a folder to show that a failure changed
// nothing.
//
//   ServidorRenova &s = ServidorRenova::Unico();
//   s.PublicaAssinado("/sistemas/automatica/FISC_NF.zip", ListaZip(texto, quando));
//   const QString pasta = PastaDePrograma("principal/primeira");
//   const auto antes = Retrato(pasta);  ...  EXPECT_EQ(Retrato(pasta), antes);
#pragma once

#include "fiscal/core/cp1252.h"
#include "platform/process/process_runner.h"
#include "testing/https_test_server.h"
#include "testing/temp_dir.h"
#include "updater/arquivador.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

namespace renovatest {

inline void Grava(const QString &arquivo, const QByteArray &conteudo)
{
    QDir().mkpath(QFileInfo(arquivo).path());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << arquivo.toStdString();
    f.write(conteudo);
}

inline QByteArray Le(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs a tool of the test (7-Zip, tar, openssl) and fails the test when it fails.
inline void Executa(const QString &programa, const QStringList &argumentos, const QString &pasta)
{
    QByteArray saida;
    const int rc = Process::ExecutaComando(programa, argumentos, pasta, &saida);
    ASSERT_EQ(rc, 0) << programa.toStdString() << " " << argumentos.join(' ').toStdString() << ": "
                     << saida.toStdString();
}

class ServidorRenova {
public:
    static ServidorRenova &Unico()
    {
        static ServidorRenova s;
        return s;
    }

    const HttpsTestServer &Https() const { return server_; }
    QString Base() const { return QString::fromStdString(server_.BaseUrl()); }
    QString Ca() const { return QString::fromStdString(server_.CaFile()); }
    const QString &ChavePublica() const { return publica_; }

    void Limpa()
    {
        std::lock_guard lock(mutex_);
        arquivos_.clear();
        lento_.clear();
        server_.ClearPaths();
        server_.SetTrickle({}, 0);
    }
    // What the path serves; empty when nothing.
    QByteArray Conteudo(const std::string &caminho)
    {
        std::lock_guard lock(mutex_);
        const auto it = arquivos_.find(caminho);
        return it == arquivos_.end() ? QByteArray() : QByteArray::fromStdString(it->second);
    }
    // Answers of that path come one byte every `ms`.
    void Goteja(const std::string &caminho, int ms) { server_.SetTrickle(caminho, ms); }
    void Publica(const std::string &caminho, const QByteArray &conteudo)
    {
        std::lock_guard lock(mutex_);
        arquivos_[caminho] = conteudo.toStdString();
    }
    void Retira(const std::string &caminho)
    {
        std::lock_guard lock(mutex_);
        arquivos_.erase(caminho);
    }
    // The file and its signature "<caminho>.sig" made with openssl.
    void PublicaAssinado(const std::string &caminho, const QByteArray &conteudo)
    {
        Publica(caminho, conteudo);
        Publica(caminho + ".sig", Assina(conteudo));
    }
    QByteArray Assina(const QByteArray &conteudo)
    {
        const QString arq = pasta_ + "/assinar.bin";
        Grava(arq, conteudo);
        QFile::remove(arq + ".sig");
        Executa("/usr/bin/openssl",
                {"pkeyutl", "-sign", "-inkey", privada_, "-rawin", "-in", arq, "-out", arq + ".sig"}, pasta_);
        return Le(arq + ".sig");
    }
    // Requests of that path get no answer until Libera.
    void Retem(const std::string &caminho)
    {
        std::lock_guard lock(mutex_);
        lento_ = caminho;
        liberado_ = false;
    }
    void Libera()
    {
        {
            std::lock_guard lock(mutex_);
            liberado_ = true;
        }
        cv_.notify_all();
    }
    // Closes the port (nobody listens), and opens it again.
    void Para() { server_.Stop(); }
    void Retoma() { server_.Resume(); }
    std::vector<std::string> Caminhos() const { return server_.Paths(); }
    void LimpaCaminhos() { server_.ClearPaths(); }
    // A CA file that did not sign the server's certificate.
    const QString &OutraCa() const { return outraCa_; }

private:
    ServidorRenova()
        : server_([this](const HttpsTestServer::Request &r) { return Responde(r); }),
          pasta_(tmp_.path()),
          privada_(pasta_ + "/assina.pem"),
          publica_(pasta_ + "/vnRenova.pem")
    {
        Executa("/usr/bin/openssl", {"genpkey", "-algorithm", "ed25519", "-out", privada_}, pasta_);
        Executa("/usr/bin/openssl", {"pkey", "-in", privada_, "-pubout", "-out", publica_}, pasta_);
        Executa("/usr/bin/openssl",
                {"req", "-x509", "-newkey", "ed25519", "-nodes", "-keyout", pasta_ + "/outra.key", "-out", outraCa_,
                 "-subj", "/CN=Outra CA", "-days", "2"},
                pasta_);
    }

    HttpsTestServer::Response Responde(const HttpsTestServer::Request &r)
    {
        std::unique_lock lock(mutex_);
        if (r.path == lento_)
            cv_.wait_for(lock, std::chrono::seconds(20), [this] { return liberado_; });
        const auto it = arquivos_.find(r.path);
        if (it == arquivos_.end())
            return {404, {"Content-Type: text/html"}, "<html><body>404 Not Found</body></html>"};
        return {200, {"Content-Type: application/octet-stream"}, it->second};
    }

    std::mutex mutex_;
    std::condition_variable cv_;
    std::map<std::string, std::string> arquivos_;
    std::string lento_;
    bool liberado_ = false;
    HttpsTestServer server_;
    QTemporaryDir tmp_; // of this test process alone
    QString pasta_, privada_, publica_;
    QString outraCa_ = pasta_ + "/outra_ca.pem";
};

struct TArquivoTeste {
    QByteArray conteudo;
    QDateTime modificado; // invalid: now
    bool executavel = false;
};

// Writes the files into a fresh folder and archives them with 7-Zip (the
// archive type from the extension, ".7z" or ".zip"); returns the archive's bytes.
inline QByteArray Compacta(const QMap<QString, TArquivoTeste> &arquivos, const QString &extensao = ".7z")
{
    QTemporaryDir tmp;
    const QString fonte = tmp.filePath("fonte");
    QStringList nomes;
    for (auto it = arquivos.begin(); it != arquivos.end(); ++it) {
        const QString arq = fonte + u'/' + it.key();
        Grava(arq, it->conteudo);
        QFile f(arq);
        if (it->modificado.isValid()) {
            f.open(QIODevice::ReadWrite);
            f.setFileTime(it->modificado, QFileDevice::FileModificationTime);
        }
        if (it->executavel)
            f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
        nomes << it.key();
    }
    const QString saida = tmp.filePath("arquivo" + extensao);
    Executa(LocalizaArquivador(), QStringList{"a", "-bd", saida} + nomes, fonte);
    return Le(saida);
}

// The list text of the product, Windows-1252 with CR LF, archived as the server publishes it.
inline QByteArray ListaZip(const QString &texto, const QDateTime &modificado)
{
    return Compacta({{"FISC_NF.TXT", {ToCp1252(texto), modificado}}}, ".zip");
}

// Every entry under the folder (hidden ones included) with its kind, size,
// time and contents' digest.
inline QMap<QString, QString> Retrato(const QString &pasta)
{
    QMap<QString, QString> r;
    QDirIterator it(pasta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo i(it.next());
        const QString chave = QDir(pasta).relativeFilePath(i.filePath());
        if (i.isSymLink() || !i.isFile()) {
            r[chave] = i.isSymLink() ? "link " + i.symLinkTarget() : QStringLiteral("pasta");
            continue;
        }
        r[chave] = QStringLiteral("%1 %2 %3")
                       .arg(i.size())
                       .arg(i.lastModified().toMSecsSinceEpoch())
                       .arg(QString::fromLatin1(
                           QCryptographicHash::hash(Le(i.filePath()), QCryptographicHash::Sha256).toHex()));
    }
    return r;
}

// A fresh program folder whose vnRenova.ini names the test server, its CA and key.
inline QString PastaDePrograma(const QString &nome, int tempoLimite = 2, int tempoTotal = 60)
{
    const ServidorRenova &s = ServidorRenova::Unico();
    const QString pasta = vnftest::TempDir("programa/" + nome);
    Grava(pasta + "/vnRenova.ini",
          QStringLiteral("[ATUALIZACAO]\r\nServidor=%1/\r\nArquivoCA=%2\r\nChavePublica=%3\r\n"
                         "TempoLimite=%4\r\nTempoTotal=%5\r\n")
              .arg(s.Base(), s.Ca(), s.ChavePublica())
              .arg(tempoLimite)
              .arg(tempoTotal)
              .toUtf8());
    return pasta;
}

// A package line of the version list: the name and the SHA-256 of its bytes.
inline QString ComSha256(const QString &nome, const QByteArray &pacote)
{
    return nome + u' ' + QString::fromLatin1(QCryptographicHash::hash(pacote, QCryptographicHash::Sha256).toHex());
}

// A program file of the folder, installed long before the packages of the tests.
inline void ProgramaAntigo(const QString &arquivo, const QByteArray &conteudo)
{
    Grava(arquivo, conteudo);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(QDateTime(QDate(2025, 3, 4), QTime(5, 6, 30)), QFileDevice::FileModificationTime);
}

} // namespace renovatest
