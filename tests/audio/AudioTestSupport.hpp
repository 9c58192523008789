/*
 * Shared helpers for the audio tests: a temporary directory for scene and sound files, and a
 * generated sine wave with a known length and peak. A test usually encodes a tone, writes it into
 * the directory and lets the code under test read it back.
 */
#pragma once

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/audio/Wav.hpp"

namespace testing_audio {

/// A fresh directory under the system's temp dir, removed with the object.
class TempDir {
public:
    TempDir() {
        // Together with the process id this gives each directory its own name, even when tests run
        // in parallel processes.
        static int counter = 0;
        m_path = std::filesystem::temp_directory_path() /
                 ("dg-audio-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Clears leftovers of an earlier process that had the same id and did not clean up.
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& path() const { return m_path; }
    std::string file(const std::string& name) const { return (m_path / name).string(); }
    void write(const std::string& name, const std::string& text) const {
        // An output stream does not create directories, so "assets/a.wav" needs its parent first.
        std::filesystem::create_directories((m_path / name).parent_path());
        std::ofstream(m_path / name, std::ios::binary) << text;
    }
    void writeBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        std::filesystem::create_directories((m_path / name).parent_path());
        std::ofstream out(m_path / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::filesystem::path m_path;
};

/// A mono sine of `seconds` at `hz`, half scale.
inline platform::WavData tone(double seconds, double hz = 440.0, int rate = 22050) {
    platform::WavData d;
    d.sampleRate = rate;
    d.channels = 1;
    // Truncates to whole samples: 0.05 s at 22050 Hz is 1102.5, giving 1102.
    const auto n = static_cast<std::size_t>(seconds * rate);
    for (std::size_t i = 0; i < n; ++i)
        d.samples.push_back(static_cast<std::int16_t>(16000.0 * std::sin(2.0 * 3.141592653589793 * hz * i / rate)));
    return d;
}

}  // namespace testing_audio
