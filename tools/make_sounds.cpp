// Writes the game's three wave files: a stone's click, the buzz of a taken point and the
// threat alert.  Synthesised here, so the project ships its own sounds.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

void WriteWave(const std::string& path, const std::vector<double>& samples) {
    std::vector<std::int16_t> pcm;
    for (double s : samples) {
        const double clipped = s > 1 ? 1 : s < -1 ? -1 : s;
        pcm.push_back(static_cast<std::int16_t>(clipped * 30000));
    }
    const std::uint32_t data = static_cast<std::uint32_t>(pcm.size() * 2);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + data);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(data);
    out.write(reinterpret_cast<const char*>(pcm.data()), data);
}

std::vector<double> Make(double seconds, const std::function<double(double)>& wave) {
    std::vector<double> samples(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = wave(static_cast<double>(i) / kRate);
    return samples;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::mt19937 noise(7);
    std::uniform_real_distribution<double> hiss(-1.0, 1.0);

    // A stone set down on wood: a short knock with a little noise, fading fast.
    double last = 0;
    WriteWave(folder + "/sound.wav", Make(0.09, [&](double t) {
                  last = 0.6 * last + 0.4 * hiss(noise);  // softened noise
                  const double knock =
                      std::sin(2 * kPi * 620 * t) + 0.5 * std::sin(2 * kPi * 1240 * t);
                  return std::exp(-t * 70) * (0.55 * knock + 0.45 * last);
              }));
    // A low buzz for a point that is taken.
    WriteWave(folder + "/wrong.wav", Make(0.22, [](double t) {
                  const double square = std::sin(2 * kPi * 140 * t) > 0 ? 1 : -1;
                  return 0.35 * square * std::min(1.0, t * 200) * std::exp(-t * 6);
              }));
    // Two rising chimes for a threat.
    WriteWave(folder + "/alert.wav", Make(0.36, [](double t) {
                  const double f = t < 0.16 ? 880 : 1320;
                  const double since = t < 0.16 ? t : t - 0.16;
                  return 0.6 * std::sin(2 * kPi * f * t) * std::min(1.0, since * 400) *
                         std::exp(-since * 14);
              }));
    return 0;
}
