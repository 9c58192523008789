/*
 * Turns WAV files into AudioClip assets. AudioClip::load() reads and decodes one file, and
 * loadClips() does so for each entry of a clips file, using silence where a sound cannot be used.
 * It works in two passes: first every entry is checked and decoded into a private list, and only
 * then are the assets changed. New samples go through setData(), whose revision count marks the
 * change.
 */
#include "platform/audio/AudioClip.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/core/SceneFile.hpp"

namespace platform {

namespace {

/// What a clip whose file cannot be used plays: a quarter of a second of nothing (long enough to loop).
WavData silence() {
    WavData d;
    d.sampleRate = 22050;
    d.channels = 1;
    // Integer division gives 22050 / 4 = 5512 samples, and with one channel that is as many
    // frames.
    d.samples.assign(static_cast<std::size_t>(d.sampleRate / 4), 0);
    return d;
}

}  // namespace

std::unique_ptr<AudioClip> AudioClip::load(std::string name, const std::string& path, std::string& error) {
    std::error_code ec;
    // The error_code overloads report filesystem failures without throwing, so an unreadable path
    // ends in an error message.
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = path + ": cannot read the sound file (" +
                (std::filesystem::exists(path, ec) ? "not a regular file" : "no such file") + ")";
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed open sets the fail state without end-of-file, so it is caught here and not decoded
    // as an empty file.
    if (!in && !in.eof()) {
        error = path + ": cannot read the sound file";
        return nullptr;
    }
    WavData data;
    std::string why;
    if (!decodeWav(bytes, data, why)) {
        error = path + ": " + why;
        return nullptr;
    }
    if (data.frames() == 0) {
        error = path + ": the sound file holds no samples";
        return nullptr;
    }
    auto clip = std::make_unique<AudioClip>(std::move(name));
    clip->setData(std::move(data), path);
    return clip;
}

void AudioClip::setData(WavData data, std::string file) {
    m_data = std::move(data);
    m_file = std::move(file);
    ++m_revision;
}

std::string loadClips(Assets& assets, const std::string& clipsFile, const std::string& rootDir) {
    std::string text;
    if (!readTextFile(clipsFile, text)) return clipsFile + ": cannot read the clips file";
    std::string err;
    const Node root = parseYaml(text, clipsFile, err);
    if (!err.empty()) return err;
    auto at = [&](const Node& n, const std::string& why) {
        return clipsFile + ":" + std::to_string(n.line) + ":" + std::to_string(n.column) + ": " + why;
    };
    const Node* list = root.isMap() ? root.get("clips") : nullptr;
    // Exactly one key is accepted, so a stray extra entry is reported, not ignored.
    if (!list || !list->isMap() || root.entries.size() != 1)
        return at(root, "a clips file is a map with one key, clips: {NAME: assets/FILE.wav, ...}");

    std::vector<std::unique_ptr<AudioClip>> loaded;
    for (const auto& [name, value] : list->entries) {
        if (!value.isScalar() || value.scalar.empty())
            return at(value, "clip \"" + name + "\" must be the path of a WAV file");
        // Refused before anything is added, because the second pass looks only for AudioClip
        // assets under this name.
        if (Asset* existing = assets.find(name); existing && !dynamic_cast<AudioClip*>(existing))
            return at(value, "\"" + name + "\" is already an asset of another kind");
        const std::filesystem::path rel(value.scalar);
        const std::string path = rel.is_absolute() ? rel.string() : (std::filesystem::path(rootDir) / rel).string();
        std::string why;
        auto clip = AudioClip::load(name, path, why);
        if (!clip) {
            // A damaged or missing sound is no reason to stop the game: the clip plays as silence.
            logLine("audio", at(value, "clip \"" + name + "\": " + why + "; it plays as silence"));
            // If a clip of this name already exists, the second pass replaces its old samples with
            // this silence as well.
            clip = std::make_unique<AudioClip>(name);
            clip->setData(silence(), {});
        }
        loaded.push_back(std::move(clip));
    }
    // No entry can fail from here on, so an error in the last entry of the file leaves the assets
    // as they were.
    for (auto& clip : loaded) {
        if (auto* existing = assets.find<AudioClip>(clip->name())) {
            // data() gives only a const reference, so the samples are copied before being moved
            // into the existing clip.
            WavData d = clip->data();
            existing->setData(std::move(d), clip->file());
        } else {
            assets.add(std::move(clip));
        }
    }
    return {};
}

}  // namespace platform
