#include "platform/shell.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace platform {

namespace {

// The commands run here list devices; one that hangs must not hang the program.
constexpr int kCommandTimeoutMs = 30000;

QStringList ToQt(const std::vector<std::string>& args) {
  QStringList out;
  for (const std::string& a : args) out << QString::fromStdString(a);
  return out;
}

ShellResult Run(const std::string& program, const std::vector<std::string>& args, const QProcessEnvironment& env) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QString::fromStdString(program), ToQt(args));
  ShellResult result;
  if (!p.waitForStarted()) return result;
  if (!p.waitForFinished(kCommandTimeoutMs)) {
    p.kill();
    p.waitForFinished();
    result.output = p.readAll().toStdString();
    return result;
  }
  result.output = p.readAll().toStdString();
  result.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return result;
}

std::function<bool(const std::string&)>& OpenHandler() {
  static std::function<bool(const std::string&)> handler;
  return handler;
}

}  // namespace

ShellResult Execute(const std::string& program, const std::vector<std::string>& args) {
  return Run(program, args, QProcessEnvironment::systemEnvironment());
}

ShellResult ExecuteFixedCommandLine(const std::string& line) {
  // The callers read the output: keep it in plain English whatever the user's locale.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("LC_ALL", "C");
  return Run("/bin/sh", {"-c", line}, env);
}

bool OpenWithSystem(const std::string& pathOrUrl) {
  if (auto handler = OpenHandler()) return handler(pathOrUrl);
  if (pathOrUrl.empty()) return false;
  // A name starting with "-" would read as an option of xdg-open.
  std::string item = pathOrUrl.front() == '-' ? "./" + pathOrUrl : pathOrUrl;
  return QProcess::startDetached("xdg-open", {QString::fromStdString(item)});
}

void SetOpenWithSystemHandler(std::function<bool(const std::string& pathOrUrl)> handler) {
  OpenHandler() = std::move(handler);
}

}  // namespace platform
