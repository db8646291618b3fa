// The cookbook in examples/, run as a person would: each script in a
// pseudo-terminal with the built program first on PATH, keys typed into its
// forms, and the script's own output and exit status checked.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "harness.h"
#include "keys.h"
#include "run_plain.h"
#include "scratch_dir.h"

namespace dravont::e2e {
namespace {

namespace fs = std::filesystem;

class CookbookTest : public ::testing::Test {
 protected:
  // Runs examples/`script` from the test's directory; waits for its first form.
  std::unique_ptr<PtySession> start(const std::string& script, std::vector<std::string> args = {},
                                    std::vector<std::pair<std::string, std::string>> env = {}) {
    // Each test gets its own scratch directory, and every script is run with it as its working
    // directory, so files a script writes land there and read() or fs checks find them.
    SpawnOptions opts;
    // `sh -c` takes the directory as $0 and the script plus its arguments as "$@": it changes into
    // the directory and then execs the script, so no extra shell stays between the test and the
    // script.
    opts.Argv = {"/bin/sh", "-c", "cd \"$0\" && exec \"$@\"", dir_.string(),
                 std::string(EXAMPLES_DIR) + "/" + script};
    opts.Argv.insert(opts.Argv.end(), args.begin(), args.end());
    // The caller's PATH follows the built program's directory, so `dravont` resolves to the fresh
    // build while the scripts still find their other tools; with PATH unset, /usr/bin:/bin stands
    // in.
    const char* path = std::getenv("PATH");
    // The caller's pairs come first and PATH is appended after them, so a test never has to pass
    // PATH itself.
    opts.Env = std::move(env);
    opts.Env.emplace_back("PATH", fs::path(DRAVONT_BIN).parent_path().string() + ":" +
                                      (path != nullptr ? path : "/usr/bin:/bin"));
    opts.Rows = 40;
    opts.Cols = 100;
    auto session = PtySession::Start(opts);
    EXPECT_TRUE(session.has_value()) << (session ? "" : session.error());
    auto s = std::move(session.value());
    // The "Cancelar (Esc)" button text is taken as the sign that the script's first form is drawn
    // and ready for keys.
    EXPECT_TRUE(s->WaitFor("Cancelar (Esc)")) << s->ScreenText();
    return s;
  }

  // Gives the exit code, or -1 when waiting failed or the process ended by a signal (Exited
  // false); -1 never equals the 0 or 1 the tests expect.
  static int finish(PtySession& s) {
    const auto status = s.WaitExit();
    EXPECT_TRUE(status.has_value()) << s.ScreenText();
    return status && status->Exited ? status->Code : -1;
  }

  // Binary mode keeps the file's bytes exactly as written; a file that cannot be opened reads as
  // an empty string.
  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }

  ScratchDir scratch_{"dravont_cookbook_"};
  const fs::path& dir_ = scratch_.Path();
};

// What the documentation warns of: evaluating the substitution directly goes
// on after a cancel in every common shell, even under `set -e`; capturing
// first and testing the status stops.
TEST_F(CookbookTest, OnlyTheDocumentedCallingConventionStopsOnCancel) {
  // One text field, nombre, with the default Ana; a cancel means the variable is never assigned.
  scratch_.Write("form.txt", "nombre|Nombre|texto||Ana\n");
  // The status of a substitution inside eval's argument is lost: on cancel eval gets an empty
  // string and succeeds, set -e never fires, and ${nombre-nada} prints "nada".
  const std::string direct = "set -e; eval \"$(dravont form.txt)\"; echo \"sigue: ${nombre-nada}\"";
  // An assignment takes the exit status of its substitution, so on cancel `|| exit 1` runs before
  // eval or echo.
  const std::string captured =
      "set -e; r=$(dravont form.txt) || exit 1; eval \"$r\"; echo \"sigue: ${nombre-nada}\"";
  for (const char* shell : {"bash", "dash", "zsh"}) {
    // Each script is paired with its expected exit status and standard output: direct goes on (0,
    // "sigue: nada"); captured stops (1, nothing).
    for (const auto& [script, status, out] : {std::tuple{direct, 0, std::string("sigue: nada\n")},
                                              std::tuple{captured, 1, std::string()}}) {
      SpawnOptions opts;
      opts.Argv = {"/bin/sh", "-c", "cd \"$0\" && exec \"$@\"", dir_.string(), shell, "-c", script};
      opts.Env.emplace_back("PATH",
                            fs::path(DRAVONT_BIN).parent_path().string() + ":/usr/bin:/bin");
      auto session = PtySession::Start(opts);
      ASSERT_TRUE(session.has_value());
      auto& s = *session.value();
      ASSERT_TRUE(s.WaitFor("Cancelar (Esc)")) << shell;
      s.Send(Esc);
      EXPECT_EQ(finish(s), status) << shell << ": " << script;
      EXPECT_EQ(s.Stdout(), out) << shell << ": " << script;
    }
  }
}

TEST_F(CookbookTest, UserWizardAsksTwoFormsThenCreatesTheAccount) {
  // SIMULAR=1 is passed to the script; the expected output below lists the commands it runs, each
  // with a leading "+".
  auto s = start("alta_usuario.sh", {}, {{"SIMULAR", "1"}});
  s->Send("ana");
  s->Send(Tab);
  s->Send("Ana Pérez");
  s->Send(Tab);
  s->Send("secreto123");
  s->Send(F2);
  // The second form's title carries the user name typed in the first, so this also checks that the
  // first answer reaches the second form.
  ASSERT_TRUE(s->WaitFor("Alta de usuario (2/2): ana")) << s->ScreenText();
  s->Send(" ");  // the first group, sudo
  s->Send(Tab);
  s->Send(Right);  // the second shell, /bin/sh
  s->Send(Tab);
  // Typed day/month/year; the expected useradd line shows it as --expiredate 2027-12-31.
  s->Send("31/12/2027");
  s->Send(F2);
  EXPECT_EQ(finish(*s), 0);
  EXPECT_EQ(s->Stdout(),
            "+ useradd --create-home --comment Ana Pérez --shell /bin/sh --groups sudo "
            "--expiredate 2027-12-31 ana\n"
            "+ chpasswd (contraseña de ana)\n"
            "Cuenta ana creada.\n");
  // The password must never be echoed; only the chpasswd line naming the user may appear.
  EXPECT_EQ(s->Stdout().find("secreto123"), std::string::npos);
}

TEST_F(CookbookTest, UserWizardStopsWhenTheSecondFormIsCancelled) {
  auto s = start("alta_usuario.sh", {}, {{"SIMULAR", "1"}});
  // Tabs inside one string move between fields just as separate Tab sends do.
  s->Send("ana\tAna\tsecreto123");
  s->Send(F2);
  ASSERT_TRUE(s->WaitFor("(2/2)")) << s->ScreenText();
  s->Send(Esc);
  EXPECT_EQ(finish(*s), 1);
  EXPECT_EQ(s->Stdout(), "");
  // The cancel message is looked for on the screen, not on standard output, which must stay empty.
  EXPECT_TRUE(s->WaitFor("Alta cancelada: no se ha creado ana.")) << s->ScreenText();
}

TEST_F(CookbookTest, DeploymentWritesItsEnvironmentFile) {
  auto s = start("despliegue.sh", {"prod.env"});
  s->Send(Right);  // preproduccion
  s->Send(Tab);
  // Ctrl+U clears the field's default before the new value is typed.
  s->Send(CtrlU);
  s->Send("2.3.1");
  s->Send(Tab);
  s->Send(CtrlU);
  // The number field takes 1e1 and the file gets REPLICAS=10.
  s->Send("1e1");  // ten replicas, written as a person may
  s->Send(F2);
  EXPECT_EQ(finish(*s), 0);
  EXPECT_EQ(s->Stdout(), "Configuración de preproduccion escrita en prod.env.\n");
  EXPECT_EQ(read(dir_ / "prod.env"),
            "ENTORNO=preproduccion\nVERSION=2.3.1\nREPLICAS=10\nMIGRAR=si\nNOTAS=''\n");
  // Masking with perms::all keeps only permission bits, which must be exactly owner read and write
  // (0600).
  EXPECT_EQ(fs::status(dir_ / "prod.env").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

// Under `set -euo pipefail` a cancel must stop the script, not run on empty.
TEST_F(CookbookTest, DeploymentCancelledWritesNothing) {
  auto s = start("despliegue.sh", {"prod.env"});
  s->Send(Esc);
  EXPECT_EQ(finish(*s), 1);
  EXPECT_EQ(s->Stdout(), "");
  EXPECT_FALSE(fs::exists(dir_ / "prod.env"));
  // The directory must be wholly empty: no environment file and no leftover temporary file either.
  EXPECT_EQ(fs::directory_iterator(dir_), fs::directory_iterator());
}

TEST_F(CookbookTest, PosixBackupReadsItsHereDocumentAndMakesTheArchive) {
  fs::create_directories(dir_ / "datos");
  std::ofstream(dir_ / "datos" / "a.conf") << "clave=valor\n";
  auto s = start("copia_posix.sh");
  // Each path field has a default, cleared with Ctrl+U before the absolute path is typed.
  s->Send(CtrlU);
  s->Send((dir_ / "datos").string());
  s->Send(Tab);
  s->Send(CtrlU);
  s->Send((dir_ / "copias").string());
  s->Send(F2);
  EXPECT_EQ(finish(*s), 0);
  std::vector<fs::path> made;
  for (const auto& entry : fs::directory_iterator(dir_ / "copias")) {
    made.push_back(entry.path());
  }
  ASSERT_EQ(made.size(), 1u);
  // rfind with position 0 equals 0 only when the archive's name starts with "copia-datos-".
  EXPECT_EQ(made[0].filename().string().rfind("copia-datos-", 0), 0u);
  EXPECT_EQ(s->Stdout(), "Copia creada: " + made[0].string() + "\n");
  PlainOptions list;
  // The archive path is $0; the listing is sorted so the comparison does not depend on the order
  // tar stored entries in.
  list.Argv = {"/bin/sh", "-c", "tar -tzf \"$0\" | sort", made[0].string()};
  EXPECT_EQ(RunPlain(list).Stdout, "datos/\ndatos/a.conf\n");
}

TEST_F(CookbookTest, ZshNetworkStanzaFromTheForm) {
  auto s = start("red.zsh");
  s->Send(CtrlU);
  s->Send("ens3");
  s->Send(Tab);
  // The second Tab passes a field untouched, so its default is kept.
  s->Send(Tab);
  s->Send(CtrlU);
  // 0x10p0 is hexadecimal 1 × 2^0 × 16 = 16, which appears as the /16 prefix length.
  s->Send("0x10p0");  // sixteen, as a number field accepts it
  s->Send(F2);
  EXPECT_EQ(finish(*s), 0);
  EXPECT_EQ(s->Stdout(),
            "auto ens3\n"
            "iface ens3 inet static\n"
            "    address 192.168.1.10/16\n"
            "    gateway 192.168.1.1\n"
            "    dns-nameservers 1.1.1.1 9.9.9.9\n");
}

TEST_F(CookbookTest, GeneratedDefinitionListsThisMachinesInterfaces) {
  PlainOptions first;
  // The glob gives the first entry of /sys/class/net; when nothing matches, bash leaves the
  // literal pattern, whose last component is "*".
  first.Argv = {"/bin/bash", "-c", "for r in /sys/class/net/*; do echo \"${r##*/}\"; break; done"};
  std::string interfaz = RunPlain(first).Stdout;
  if (interfaz.empty() || interfaz == "*\n") {
    GTEST_SKIP() << "this machine shows no network interface in /sys/class/net";
  }
  // Drops the newline echo added.
  interfaz.pop_back();
  auto s = start("interfaces.sh");
  // The form shows the interface name followed by " (".
  EXPECT_TRUE(s->WaitFor(interfaz + " (")) << s->ScreenText();
  s->Send(" ");
  s->Send(F2);
  EXPECT_EQ(finish(*s), 0);
  EXPECT_EQ(s->Stdout(), "vigilar " + interfaz + " cada 60s\n");
}

TEST_F(CookbookTest, DatesAndNumbersAreNormalisedBeforeUse) {
  // An empty entry keeps the field's default: only Tab is sent, with no Ctrl+U.
  struct Case {
    std::string Fecha, Importe, Unidades, Want;
  } cases[] = {
      {"", "", "", "Factura del 2026-12-17: 12 unidades, importe 1234.5\n"},
      {"2027/01/05", "0x1.8p1", "1e2", "Factura del 2027-01-05: 100 unidades, importe 3\n"},
      {"05-01-2027", " .5", "+7", "Factura del 2027-01-05: 7 unidades, importe 0.5\n"},
  };

  for (const auto& c : cases) {
    // Each case gets a fresh run of the script.
    auto s = start("normalizar.sh");
    for (const std::string* value : {&c.Fecha, &c.Importe, &c.Unidades}) {
      if (!value->empty()) {
        s->Send(CtrlU);
        s->Send(*value);
      }
      s->Send(Tab);
    }
    s->Send(F2);
    EXPECT_EQ(finish(*s), 0) << c.Want;
    EXPECT_EQ(s->Stdout(), c.Want);
  }
}

}  // namespace
}  // namespace dravont::e2e
