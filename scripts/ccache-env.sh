# Sourced by the build scripts: compiles go through ccache when it is installed, with the
# cache outside the clone so that a fresh clone (or a CI machine that keeps only this
# folder) starts warm. Paths are hashed relative to the clone, so two clones share entries.
#   MAHJONG_LAUNCHER: the cmake arguments that turn it on (empty without ccache).
MAHJONG_LAUNCHER=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/mahjong-ccache}
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(pwd)}
  # Precompiled headers are cached only with these relaxations; the headers they cover are
  # third-party and never use __DATE__ or __TIME__.
  export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
  export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-4G}
  MAHJONG_LAUNCHER=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# Unity builds (several sources compiled as one) halve the compile work of a whole build; the
# test script turns them on, since it builds every configuration from scratch on a fresh
# machine. Day-to-day builds keep one object per source, which also checks each file's includes.
#   MAHJONG_UNITY: the cmake argument for it, from MAHJONG_UNITY_BUILD (ON or OFF, default OFF).
MAHJONG_UNITY=(-DCMAKE_UNITY_BUILD=${MAHJONG_UNITY_BUILD:-OFF})
