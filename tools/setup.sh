#!/usr/bin/env bash
# Installs the Debian packages the build needs, when they are missing.
set -euo pipefail

# clang and its runtime libraries (libFuzzer, the sanitizers) build the fuzz targets.
# FFmpeg's libraries read the video clips (libavformat), decode their pictures and sound (libavcodec)
# and turn the pictures into RGBA (libswscale); ffmpeg makes the clips (tools/make_videos.py).
packages=(cmake g++ make python3 pkg-config nlohmann-json3-dev libglm-dev libgtest-dev libgmock-dev libbenchmark-dev
          clang libclang-rt-14-dev libavformat-dev libavcodec-dev libswscale-dev ffmpeg)
# The 64-bit Arm cross build (cmake/aarch64-linux-gnu.cmake) and the user-mode emulator its tests run under.
packages+=(g++-aarch64-linux-gnu qemu-user-static)
# The window: SDL2 (window, events, GL context), libepoxy (GL entry points), SDL2_ttf with the DejaVu
# fonts (UI text), SDL2_image (screenshots as PNG); Xvfb, Mesa's software renderer and xauth run the
# window tests without a display, xdotool sends them real mouse and key events.
packages+=(libsdl2-dev libepoxy-dev libsdl2-ttf-dev libsdl2-image-dev fonts-dejavu-core
           xvfb xauth xdotool libgl1-mesa-dri libegl-mesa0 libgles2)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi
