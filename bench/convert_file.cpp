// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Converts one file through the engine's file driver, with a host that shows nothing: the
// whole-file benchmark times it against cat, cp and iconv.
//
//   brindel-bench-convert CODE SOURCE TARGET        (CODE as on the command line, e.g. LW)
#include "engine/catalogue.h"
#include "engine/converter.h"
#include "engine/file_error.h"

#include <iostream>

namespace {

class SilentHost : public brindel::engine::ConversionHost
{
public:
    void setStatusText(std::string_view) override {}
    void setProgressPosition(int position) override { m_position = position; }
    [[nodiscard]] int progressPosition() const override { return m_position; }
    void setApplicationTitle(std::string_view) override {}
    void processMessages() override {}

private:
    int m_position = 0;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: " << argv[0] << " CODE SOURCE TARGET\n";
        return 2;
    }
    SilentHost host;
    brindel::engine::Converter converter(host);
    converter.setConversionNumber(brindel::engine::SelectConversionFromCommandLine(argv[1]));
    if (converter.conversionNumber() == 0) {
        std::cerr << argv[0] << ": unknown conversion code " << argv[1] << "\n";
        return 2;
    }
    try {
        if (converter.convertPair(argv[2], argv[3]) != brindel::engine::PairOpening::Opened) {
            std::cerr << argv[0] << ": source and target are one file\n";
            return 1;
        }
    } catch (const brindel::engine::FileError& error) {
        std::cerr << argv[0] << ": " << error.what() << "\n";
        return 1;
    }
    return 0;
}
