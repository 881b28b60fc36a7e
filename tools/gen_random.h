#pragma once
#include <QtGlobal>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

// Seeded pseudo-random numbers for the data generator (xoshiro256**). Written out here
// rather than taken from <random>: the standard distributions may differ between library
// versions, and the same seed must give the same database everywhere.
class GenRandom {
  public:
    explicit GenRandom(quint64 seed) {
        quint64 x = seed;
        for (quint64& word : s_) {  // splitmix64 spreads a small seed over the state
            x += 0x9E3779B97F4A7C15ull;
            quint64 z = x;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = z ^ (z >> 31);
        }
    }

    quint64 next() {
        const quint64 result = rotl(s_[1] * 5, 7) * 9;
        const quint64 t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = rotl(s_[3], 45);
        return result;
    }

    // Uniform in [0, 1).
    double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    // Uniform integer in [lo, hi]; the modulo bias is far below anything visible here.
    int between(int lo, int hi) {
        if (hi <= lo)
            return lo;
        return lo + int(next() % quint64(qint64(hi) - lo + 1));
    }
    double real(double lo, double hi) { return lo + (hi - lo) * unit(); }
    bool chance(double p) { return unit() < p; }
    // Roughly normal (sum of uniforms), clamped to mean ± 3 deviations.
    double normal(double mean, double dev) {
        double sum = 0;
        for (int i = 0; i < 6; ++i)
            sum += unit();
        return mean + dev * (sum - 3.0) * std::sqrt(2.0);
    }

    template <class T, size_t N>
    const T& pick(const T (&items)[N]) {
        return items[between(0, int(N) - 1)];
    }
    template <class T>
    const T& pick(const std::vector<T>& items) {
        return items[size_t(between(0, int(items.size()) - 1))];
    }
    // Index chosen with the given relative weights.
    int weighted(std::initializer_list<double> weights) {
        double total = 0;
        for (double w : weights)
            total += w;
        double r = unit() * total;
        int i = 0;
        for (double w : weights) {
            if (r < w)
                return i;
            r -= w;
            ++i;
        }
        return i - 1;
    }
    template <class T>
    void shuffle(std::vector<T>& items) {
        for (size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[size_t(between(0, int(i) - 1))]);
    }

  private:
    static quint64 rotl(quint64 x, int k) { return (x << k) | (x >> (64 - k)); }
    quint64 s_[4];
};
