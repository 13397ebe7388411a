/* Preloaded by desktop_figures.sh into the game and the floor program: writes the wall-clock time
 * (CLOCK_REALTIME, nanoseconds) at which the first SDL_RenderPresent returned to the file named by
 * FIRST_PRESENT_CLOCK_FILE, so start-to-first-frame can be timed without counting what a program
 * does after its first picture. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef struct SDL_Renderer SDL_Renderer;

void SDL_RenderPresent(SDL_Renderer* renderer) {
  static void (*present)(SDL_Renderer*) = NULL;
  static int done = 0;
  /* The way POSIX blesses for turning dlsym's object pointer into a function pointer. */
  if (present == NULL) *(void**)(&present) = dlsym(RTLD_NEXT, "SDL_RenderPresent");
  present(renderer);
  if (done) return;
  done = 1;
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  const char* path = getenv("FIRST_PRESENT_CLOCK_FILE");
  FILE* file = path ? fopen(path, "w") : NULL;
  if (file == NULL) return;
  fprintf(file, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
  fclose(file);
}
