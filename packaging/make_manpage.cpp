// ironvale-manpage OUT: writes the manual page ironvale.6 from the program's own --help
// text, so the two never disagree. The help's layout is read as it is printed: the
// "Usage:" line, a paragraph saying what the program does, option lines ("  -x, --flag ARG"
// with the meaning after two or more spaces, continued on deeper indented lines), then
// paragraphs; the one starting "Exit codes:" becomes the EXIT STATUS section.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Cli.h"

namespace {

// Text for roff: backslashes and hyphens escaped, no line starting with a control character.
std::string Roff(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
  return out;
}

// An option's synopsis: the flags in bold, their arguments in italics.
std::string Term(const std::string& term) {
  std::istringstream words(term);
  std::string out;
  for (std::string w; words >> w;) {
    if (!out.empty()) out += " ";
    std::string comma;
    if (w.back() == ',') {
      comma = ",";
      w.pop_back();
    }
    out += (w[0] == '-' ? "\\fB" : "\\fI") + Roff(w) + "\\fR" + comma;
  }
  return out;
}

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

std::string ManPage(const std::string& help, const std::string& version) {
  std::vector<std::string> lines;
  std::istringstream in(help);
  for (std::string l; std::getline(in, l);) lines.push_back(l);

  std::string out = ".\\\" Made by ironvale-manpage from `ironvale --help`; do not edit.\n";
  out += ".TH IRONVALE 6 \"\" \"" + Roff(version) + "\" \"Games\"\n";
  out += ".SH NAME\nironvale \\- first\\-person mission shooter\n";
  size_t i = 0;
  if (i < lines.size() && lines[i].rfind("Usage: ", 0) == 0) {
    // The program's name in bold, what follows it as written.
    const std::string usage = lines[i].substr(7);
    const size_t space = usage.find(' ');
    out += ".SH SYNOPSIS\n\\fB" + Roff(usage.substr(0, space)) + "\\fR";
    if (space != std::string::npos) out += " " + Roff(usage.substr(space + 1));
    out += "\n";
    ++i;
  }
  out += ".SH DESCRIPTION\n";
  for (; i < lines.size() && !Trim(lines[i]).empty(); ++i) out += Roff(Trim(lines[i])) + "\n";
  bool inOptions = false;
  std::string paragraph;
  auto endParagraph = [&] {
    if (paragraph.empty()) return;
    const std::string exitCodes = "Exit codes: ";
    if (paragraph.rfind(exitCodes, 0) == 0)
      out += ".SH EXIT STATUS\n" + Roff(paragraph.substr(exitCodes.size())) + "\n";
    else
      out += ".PP\n" + Roff(paragraph) + "\n";
    paragraph.clear();
  };
  for (; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (Trim(l).empty()) {
      endParagraph();
      continue;
    }
    if (l.rfind("  -", 0) == 0) {  // an option
      if (!inOptions) out += ".SH OPTIONS\n";
      inOptions = true;
      const size_t gap = l.find("  ", 2);
      out += ".TP\n" + Term(l.substr(2, gap == std::string::npos ? std::string::npos : gap - 2)) +
             "\n";
      if (gap != std::string::npos) out += Roff(Trim(l.substr(gap))) + "\n";
    } else if (inOptions && l.rfind("    ", 0) == 0) {  // an option's meaning, continued
      out += Roff(Trim(l)) + "\n";
    } else {
      inOptions = false;
      paragraph += (paragraph.empty() ? "" : " ") + Trim(l);
    }
  }
  endParagraph();
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: ironvale-manpage OUT\n";
    return 2;
  }
  std::string version = ironvale::VersionText();
  while (!version.empty() && version.back() == '\n') version.pop_back();
  std::ofstream out(argv[1]);
  out << ManPage(ironvale::UsageText(), version);
  out.close();
  if (!out) {
    std::cerr << "ironvale-manpage: cannot write " << argv[1] << "\n";
    return 2;
  }
  return 0;
}
