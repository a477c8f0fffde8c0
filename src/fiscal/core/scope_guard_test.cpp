#include "fiscal/core/scope_guard.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// Leaves a scope holding both guards, by return or by exception; counts
// what each guard ran.
struct Contagem {
    int saida = 0;
    int falha = 0;
};

void Sair(Contagem &c, bool lancar)
{
    TScopeExit saida([&] { ++c.saida; });
    TScopeFail falha([&] { ++c.falha; });
    if (lancar)
        throw std::runtime_error("falhou");
}

} // namespace

TEST(ScopeGuard, ExitRunsAlwaysFailOnlyOnException)
{
    Contagem normal;
    Sair(normal, false);
    EXPECT_EQ(normal.saida, 1);
    EXPECT_EQ(normal.falha, 0);

    Contagem erro;
    EXPECT_THROW(Sair(erro, true), std::runtime_error);
    EXPECT_EQ(erro.saida, 1);
    EXPECT_EQ(erro.falha, 1);
}

TEST(ScopeGuard, CleanUpErrorWithoutExceptionGoesOn)
{
    EXPECT_THROW(
        {
            TScopeExit g([] { throw std::logic_error("limpeza"); });
        },
        std::logic_error);
}

TEST(ScopeGuard, FirstErrorWinsOverCleanUpError)
{
    try {
        TScopeExit g([] { throw std::logic_error("limpeza"); });
        throw std::runtime_error("primeira");
    } catch (const std::logic_error &) {
        FAIL() << "the clean-up's error replaced the first";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(std::string(e.what()), "primeira");
    }
}

TEST(ScopeGuard, GuardInsideUnwindingSeesItsOwnScope)
{
    // A guard made while another exception is on its way (in a destructor)
    // still runs as on a normal exit.
    int rodou = 0;
    struct Destrutor {
        int &r;
        ~Destrutor()
        {
            TScopeFail f([&] { r = -1; });
            TScopeExit e([&] { ++r; });
        }
    };
    try {
        Destrutor d{rodou};
        throw std::runtime_error("fora");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(rodou, 1);
}
