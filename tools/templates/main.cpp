// Builds the template projects from their readable sources:
//   veltrix_make_templates <source folder> <output folder> <board key>...
// The source folder holds project.json.in (stage and sprite) and, per board,
// <board key>/extension.json (the board's HTTP extension). Each board gives
// <output folder>/<board key>_template.sb2.
#include <QCryptographicHash>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "Media.h"
#include "core/Utility.h"
#include "projects/ProjectRewrite.h"
#include "projects/ZipWriter.h"

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened throws, which main
// reports.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Scratch 2 names a costume or sound by the MD5 of its bytes and its ending.
std::string Md5Name(const std::string& bytes, const std::string& ending) {
  // fromRawData does not copy, which is fine here because bytes outlives the hash call.
  QByteArray hash =
      QCryptographicHash::hash(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())), QCryptographicHash::Md5);
  return hash.toHex().toStdString() + ending;
}

struct Media {
  std::map<std::string, std::string> members;  // member name -> bytes
  std::map<std::string, std::string> placeholders;  // "@...@" -> text
};

// Built once and shared by all boards. The placeholders are derived from the same bytes that are
// packed, so the names, sample counts and rates in project.json match the media.
Media MakeMedia() {
  Media media;
  Sound beep = BeepWav();
  Sound chime = ChimeWav();
  media.members = {{"0.png", PenLayerPng()}, {"0.wav", beep.wav},       {"1.svg", RobotSvg(false)},
                   {"1.wav", chime.wav},     {"2.svg", RobotSvg(true)}, {"3.png", BackdropPng()}};
  for (const auto& [name, bytes] : media.members) {
    // The key @0.png@ maps to 32 hex digits followed by .png, the ending being cut from the member
    // name at its dot.
    media.placeholders["@" + name + "@"] = Md5Name(bytes, name.substr(name.find('.')));
  }
  media.placeholders["@samples:0.wav@"] = std::to_string(beep.sampleCount);
  media.placeholders["@rate:0.wav@"] = std::to_string(beep.rate);
  media.placeholders["@samples:1.wav@"] = std::to_string(chime.sampleCount);
  media.placeholders["@rate:1.wav@"] = std::to_string(chime.rate);
  return media;
}

// No value contains an @, so the order of replacement does not matter and any @ left over is an
// unknown placeholder. The skeleton therefore cannot use @ for anything else.
std::string FillPlaceholders(std::string text, const Media& media) {
  for (const auto& [placeholder, value] : media.placeholders) {
    text = Utility::ReplaceAllExactCase(text, placeholder, value);
  }
  if (text.find('@') != std::string::npos) throw std::runtime_error("project.json.in has an unknown placeholder");
  return text;
}

// The extension goes in unchanged, in place of the line @EXTENSION@.
std::string ProjectJson(const std::string& skeleton, const std::string& extension, const Media& media) {
  const std::string marker = "@EXTENSION@\n";
  // The marker includes its line feed, so a line ending in CR LF does not match. Only the first
  // marker is replaced; a second would leave an @ behind and throw.
  size_t at = skeleton.find(marker);
  if (at == std::string::npos) throw std::runtime_error("project.json.in lacks the line @EXTENSION@");
  // Filling the two halves separately keeps the extension out of the replacement and the @ check,
  // so it may contain @ itself.
  return FillPlaceholders(skeleton.substr(0, at), media) + extension +
         FillPlaceholders(skeleton.substr(at + marker.size()), media);
}

void BuildTemplate(const std::filesystem::path& sources, const std::filesystem::path& output, const std::string& board,
                   const std::string& skeleton, const Media& media) {
  std::vector<Zip::Member> members;
  // at() throws if kMediaMembers lists a name that MakeMedia did not make, so a template is not
  // written with a picture or sound missing.
  for (const char* name : ProjectRewrite::kMediaMembers) members.push_back({name, media.members.at(name)});
  members.push_back({"project.json", ProjectJson(skeleton, ReadFile(sources / board / "extension.json"), media)});
  std::filesystem::path file = output / (board + "_template.sb2");
  if (!Zip::WriteArchive(file, members)) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

int main(int argc, char** argv) {
  // Four arguments are the program name, both folders and at least one board key. Wrong usage
  // exits with 2, a failed build with 1.
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s <source folder> <output folder> <board key>...\n", argv[0]);
    return 2;
  }
  try {
    std::filesystem::path sources = argv[1];
    std::filesystem::path output = argv[2];
    std::filesystem::create_directories(output);
    const std::string skeleton = ReadFile(sources / "project.json.in");
    const Media media = MakeMedia();
    // The first board that fails ends the loop through the catch below; templates already written
    // for earlier boards stay in the output folder.
    for (int i = 3; i < argc; ++i) BuildTemplate(sources, output, argv[i], skeleton, media);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "veltrix_make_templates: %s\n", e.what());
    return 1;
  }
  return 0;
}
