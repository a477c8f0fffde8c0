// vnFiscorXls: reads the ".xls" workbook given as its standard input with
// FreeXL, in a process of its own that the program starts for each import
// (xls_reader.cpp), and writes its first sheet's cells to its standard
// output as data (xls_wire.h). A workbook that makes the library fault ends
// this process, never the program. Before the library sees a byte, the
// process limits itself: memory and processor time, no file written, no
// file opened but the one given (Landlock, where the kernel has it), no
// program started, no network, and no life after the program's.
//
//   vnFiscorXls < produtos.xls > celulas     # exit 0: cells and 'F'; 10: 'E' and FreeXL's code
#include "app/imports/spreadsheet/xls_wire.h"

#include <freexl.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <iconv.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/landlock.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <utility>
#include <vector>

namespace {

constexpr rlim_t kMemoria = rlim_t(1) << 30;   // address space
constexpr rlim_t kProcessadorS = 20;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kComSanitizador = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kComSanitizador = true;
#else
constexpr bool kComSanitizador = false;
#endif
#else
constexpr bool kComSanitizador = false;
#endif

[[noreturn]] void Falha(const char *oQue)
{
    std::fprintf(stderr, "vnFiscorXls: %s: %s\n", oQue, std::strerror(errno));
    std::_Exit(3);
}

void Limite(int recurso, rlim_t valor)
{
    const rlimit r{valor, valor};
    if (::setrlimit(recurso, &r) != 0)
        Falha("limite de recursos");
}

// The conversions FreeXL may ask for, loaded now: once the files are shut
// away, the library finds them in memory.
void CarregaConversoes()
{
    static const char *const kOrigens[] = {
        "UTF-16LE", "ASCII", "CP437", "CP720", "CP737", "CP775", "CP850", "CP852", "CP855", "CP857", "CP858",
        "CP860",    "CP861", "CP862", "CP863", "CP864", "CP865", "CP866", "CP869", "CP874", "CP932", "CP936",
        "CP949",    "CP950", "CP1250", "CP1251", "CP1252", "CP1253", "CP1254", "CP1255", "CP1256", "CP1257",
        "CP1258",   "CP1361", "MacRoman"};
    for (const char *origem : kOrigens)
        (void)::iconv_open("UTF-8", origem);   // kept open: the module stays loaded
}

// No file opened but the workbook (already standard input), where the kernel
// has Landlock; false when it has not.
bool SoOArquivo()
{
    const long abi = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    if (abi < 1)
        return false;
    landlock_ruleset_attr regras{};
    regras.handled_access_fs = LANDLOCK_ACCESS_FS_EXECUTE | LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_READ_FILE |
                               LANDLOCK_ACCESS_FS_READ_DIR | LANDLOCK_ACCESS_FS_REMOVE_DIR |
                               LANDLOCK_ACCESS_FS_REMOVE_FILE | LANDLOCK_ACCESS_FS_MAKE_CHAR |
                               LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_MAKE_REG |
                               LANDLOCK_ACCESS_FS_MAKE_SOCK | LANDLOCK_ACCESS_FS_MAKE_FIFO |
                               LANDLOCK_ACCESS_FS_MAKE_BLOCK | LANDLOCK_ACCESS_FS_MAKE_SYM;
#ifdef LANDLOCK_ACCESS_FS_REFER
    if (abi >= 2)
        regras.handled_access_fs |= LANDLOCK_ACCESS_FS_REFER;
#endif
#ifdef LANDLOCK_ACCESS_FS_TRUNCATE
    if (abi >= 3)
        regras.handled_access_fs |= LANDLOCK_ACCESS_FS_TRUNCATE;
#endif
    const int conjunto = int(::syscall(SYS_landlock_create_ruleset, &regras, sizeof regras, 0));
    if (conjunto < 0)
        Falha("Landlock");
    landlock_path_beneath_attr arquivo{};
    arquivo.allowed_access = LANDLOCK_ACCESS_FS_READ_FILE;
    arquivo.parent_fd = ::open("/proc/self/fd/0", O_PATH | O_CLOEXEC);
    if (arquivo.parent_fd < 0 || ::syscall(SYS_landlock_add_rule, conjunto, LANDLOCK_RULE_PATH_BENEATH, &arquivo, 0) != 0)
        Falha("Landlock");
    if (::syscall(SYS_landlock_restrict_self, conjunto, 0) != 0)
        Falha("Landlock");
    ::close(arquivo.parent_fd);
    ::close(conjunto);
    return true;
}

// No program started, no process made, no network, no file written, made or
// removed: those calls fail (open with a writing flag fails EACCES).
void SoLeitura()
{
#if defined(__x86_64__)
    std::vector<sock_filter> f;
    const auto carregaNumero = [&] { f.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))); };
    f.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)));
    f.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0));
    f.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
    carregaNumero();
    f.push_back(BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, __X32_SYSCALL_BIT, 0, 1));
    f.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
    // open and openat: reading only.
    constexpr unsigned kEscrita = O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND;
    for (const auto &[numero, argumento] : {std::pair{__NR_open, 1}, std::pair{__NR_openat, 2}}) {
        f.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, unsigned(numero), 0, 4));
        f.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, unsigned(offsetof(seccomp_data, args) + 8 * argumento)));
        f.push_back(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, kEscrita, 0, 1));
        f.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EACCES));
        f.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    }
    static const int kNegadas[] = {
        __NR_execve,  __NR_execveat, __NR_fork,      __NR_vfork,      __NR_clone,     __NR_clone3,    __NR_socket,
        __NR_socketpair, __NR_connect, __NR_bind,    __NR_listen,     __NR_accept,    __NR_accept4,   __NR_ptrace,
        __NR_process_vm_readv, __NR_process_vm_writev, __NR_creat, __NR_openat2, __NR_mkdir, __NR_mkdirat,
        __NR_rmdir,   __NR_unlink,   __NR_unlinkat,  __NR_rename,     __NR_renameat,  __NR_renameat2, __NR_link,
        __NR_linkat,  __NR_symlink,  __NR_symlinkat, __NR_chmod,      __NR_fchmod,    __NR_fchmodat,  __NR_chown,
        __NR_fchown,  __NR_lchown,   __NR_fchownat,  __NR_truncate,   __NR_ftruncate, __NR_mknod,     __NR_mknodat};
    for (const int numero : kNegadas) {
        f.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, unsigned(numero), 0, 1));
        f.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM));
    }
    f.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog programa{static_cast<unsigned short>(f.size()), f.data()};
    if (::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &programa) != 0)
        Falha("seccomp");
#endif
}

void Limita()
{
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() == 1)
        std::_Exit(3);
    if (!kComSanitizador)   // the sanitizer's shadow memory is far larger than any limit
        Limite(RLIMIT_AS, kMemoria);
    Limite(RLIMIT_CPU, kProcessadorS);
    Limite(RLIMIT_FSIZE, 0);
    Limite(RLIMIT_CORE, 0);
    Limite(RLIMIT_NOFILE, 16);
    CarregaConversoes();
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        Falha("no_new_privs");
    if (!SoOArquivo())
        std::fputs("vnFiscorXls: sem Landlock no núcleo: a leitura segue só com os demais limites\n", stderr);
    SoLeitura();
}

void Escreve(const void *dados, std::size_t n)
{
    if (std::fwrite(dados, 1, n, stdout) != n)
        std::_Exit(4);
}

template <class T>
void EscreveLE(T v)
{
    unsigned char b[sizeof(T)];
    for (std::size_t i = 0; i < sizeof(T); ++i)
        b[i] = static_cast<unsigned char>(static_cast<unsigned long long>(v) >> (8 * i));
    Escreve(b, sizeof b);
}

void Cabecalho(unsigned int linha, unsigned short coluna, XlsWire::TTipo tipo, std::uint32_t n)
{
    Escreve(&XlsWire::kCelula, 1);
    EscreveLE(std::uint32_t(linha));
    EscreveLE(std::uint16_t(coluna));
    Escreve(&tipo, 1);
    EscreveLE(n);
}

void Celula(unsigned int linha, unsigned short coluna, const FreeXL_CellValue &v)
{
    switch (v.type) {
    case FREEXL_CELL_INT:
        Cabecalho(linha, coluna, XlsWire::kInteiro, 4);
        EscreveLE(std::uint32_t(v.value.int_value));
        return;
    case FREEXL_CELL_DOUBLE: {
        std::uint64_t bits;
        std::memcpy(&bits, &v.value.double_value, sizeof bits);
        Cabecalho(linha, coluna, XlsWire::kReal, 8);
        EscreveLE(bits);
        return;
    }
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME: {
        const std::size_t n = std::strlen(v.value.text_value);
        Cabecalho(linha, coluna, XlsWire::kTexto, std::uint32_t(n));
        Escreve(v.value.text_value, n);
        return;
    }
    default:
        return;
    }
}

[[noreturn]] void Recusa(int codigo)
{
    Escreve(&XlsWire::kErro, 1);
    EscreveLE(std::int32_t(codigo));
    std::fflush(stdout);
    std::_Exit(XlsWire::kSaidaRecusada);
}

} // namespace

int main()
{
    Limita();
    const void *xls = nullptr;
    if (const int rc = freexl_open("/proc/self/fd/0", &xls); rc != FREEXL_OK)
        Recusa(rc);
    if (const int rc = freexl_select_active_worksheet(xls, 0); rc != FREEXL_OK)
        Recusa(rc);
    unsigned int linhas = 0;
    unsigned short colunas = 0;
    if (const int rc = freexl_worksheet_dimensions(xls, &linhas, &colunas); rc != FREEXL_OK)
        Recusa(rc);
    for (unsigned int l = 0; l < linhas; ++l)
        for (unsigned short c = 0; c < colunas; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(xls, l, c, &v) == FREEXL_OK && v.type != FREEXL_CELL_NULL)
                Celula(l, c, v);
        }
    Escreve(&XlsWire::kFim, 1);
    std::fflush(stdout);
    std::_Exit(XlsWire::kSaidaLida);   // the workbook's memory goes with the process
}
