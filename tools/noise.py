"""A small linear congruential generator shared by the data generators: fixed seeds give the same
files on every machine."""


class Noise:
    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def uniform(self, low, high):
        self.state = (1664525 * self.state + 1013904223) & 0xFFFFFFFF
        return low + (high - low) * self.state / 0xFFFFFFFF
