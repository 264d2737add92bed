// SPDX-License-Identifier: Zlib
/**
 * @file
 * @brief Veltrix - a small 2D engine over SDL 1.2, SDL_image, OpenGL 1.x and SOIL.
 *
 * One Engine object owns the window. It draws either through an SDL software
 * surface or through an OpenGL context, and can switch between the two at run
 * time: every live Texture is listed in a registry and reloaded for the new
 * renderer, so the pointers an application holds stay valid.
 *
 * A minimal program:
 *
 * @code
 * #include <veltrix/veltrix.h>
 *
 * Engine engine;                       // opens "Log.txt" in the working directory
 *
 * int main()
 * {
 *     if (!engine.Init(640, 480, 32, SDL_DOUBLEBUF, Renderer::OpenGL)) return 1;
 *     if (!engine.TextMode("font.png", 16, 16)) return 1;
 *     engine.SetFPSLimit(25);
 *     while (engine.Update()) {        // presents, clears, waits, polls one event
 *         engine.ClearText();
 *         engine << "Hello, " << 42 << "\n";
 *         if (engine.KeyPressed() == 'q') break;
 *     }
 *     return 0;
 * }
 * @endcode
 *
 * Everything runs on the thread that opened the window. Nothing throws:
 * operations report success as a bool, and the log says why they failed. The log is
 * the process's standard output, which the Engine constructor reopens onto "Log.txt";
 * its lines are quoted below where a declaration writes them.
 */
#ifndef VELTRIX_VELTRIX_H
#define VELTRIX_VELTRIX_H

#include <SDL.h>

#include <string>
#include <vector>

// The library exports what this header declares and nothing else: it is built with
// hidden visibility, and these declarations are made visible here.
#pragma GCC visibility push(default)

class Texture;

/**
 * @defgroup values Small value types
 * @brief The renderer choice, colours, key codes, gamepad buttons and points.
 * @{
 */

/// Which back end draws: an SDL software surface, an OpenGL context, or ask the user
/// with the renderer chooser inside Engine::Init.
enum class Renderer : int {
    Software = 0,  ///< an SDL software surface; SDL_gfx turns and scales pictures
    OpenGL = 1,    ///< an OpenGL 1.x context; textured quads, alpha blending
    Choose = 2,    ///< ask the user in the renderer chooser, then one of the two above
};

/// A colour as three bytes, red, green, blue.
class Color {
public:
    unsigned char r;  ///< red
    unsigned char g;  ///< green
    unsigned char b;  ///< blue

    /// Builds a colour from red, green and blue, keeping the low 8 bits of each.
    /// @param red    red, 0 to 255 (higher bits are dropped)
    /// @param green  green, 0 to 255 (higher bits are dropped)
    /// @param blue   blue, 0 to 255 (higher bits are dropped)
    Color(int red, int green, int blue);
};

/// The key codes of Engine::KeyPressed that have names: 0 for no key, the arrows, Return
/// and Backspace, and the control characters and space that keys type. Every other code
/// is the character a key typed, so a program compares a code with KeyUp or with 'q'.
enum EngineKey : int {
    KeyNone = 0,        ///< no key was pressed in the last frame
    KeyUp = 1,          ///< the up arrow (also the gamepad's d-pad and left stick)
    KeyDown = 2,        ///< the down arrow
    KeyLeft = 3,        ///< the left arrow
    KeyRight = 4,       ///< the right arrow
    KeyReturn = 5,      ///< Return
    KeyBackspace = 6,   ///< Backspace
    KeyTab = 9,         ///< Tab, the character it types
    KeyEscape = 27,     ///< Escape, the character it types
    KeySpace = 32,      ///< the space bar
    KeyDelete = 127,    ///< Delete, the character it types
};

/// A gamepad button (as SDL's joystick API numbers the first pad's buttons) and the key
/// code Engine::KeyPressed gives when it is pressed. See Engine::EnableComforts.
class PadButton {
public:
    int button;  ///< SDL joystick button number
    int key;     ///< key code: an EngineKey, or the character typed
};

/// A point in whole pixels.
class PointI {
public:
    int x;  ///< column, from the left edge
    int y;  ///< row, from the top edge

    /// Makes the point (x, y).
    /// @param x  column
    /// @param y  row
    PointI(int x, int y);
};

/// A point in fractional units.
class PointF {
public:
    float x;  ///< across, from the left edge
    float y;  ///< down, from the top edge

    /// Makes the point (x, y).
    /// @param x  across
    /// @param y  down
    PointF(float x, float y);
};

/** @} */

/**
 * @defgroup engine The engine object
 * @brief Window, renderer, frame loop, input, text mode, player comforts and the log.
 *
 * See @ref text_mode_page and @ref comforts_page for overviews with examples.
 * @{
 */

/// The one engine of a process. Applications usually hold it as a global by value,
/// so the order of these fields is part of the library's binary interface.
class Engine {
public:
    SDL_Event event;      ///< the one event taken by the last Update (type 0: none)
    Uint8* keys;          ///< SDL's key-state array, refreshed by each Update
    SDL_Surface* screen;  ///< window surface of the software renderer (owned by SDL)
    PointI mouse;         ///< mouse position in window pixels (the application's own when
                          ///< the comforts magnify the window), refreshed by each Update
    Renderer renderer;    ///< the back end in use
    int mode;             ///< 0 = text mode, 1 = video mode
    int width;            ///< window width in pixels, as given to Init
    int height;           ///< window height in pixels, as given to Init
    int bpp;              ///< colour depth in bits, as given to Init
    int videoWidth;       ///< logical width the OpenGL projection maps onto the window
    int videoHeight;      ///< logical height the OpenGL projection maps onto the window
    unsigned int flags;   ///< SDL video-mode flags, as given to Init
    std::string caption;  ///< window caption (the version text by default)
    Texture* cursor;      ///< image drawn at the mouse position every frame; not owned
    int fpsLimit;         ///< frame-rate cap in frames per second; 0 = none
    bool quit;            ///< the user asked to close the window (or SDL failed to start)
    bool initialised;     ///< a window is open and Quit has not run since
    Texture* font;        ///< the font image of text mode; owned by the engine
    std::string fontFile; ///< file the font image was loaded from
    Color fontColor;      ///< colour of text in the OpenGL renderer
    int glyphWidth;       ///< width of one glyph cell of the font image, pixels
    int glyphHeight;      ///< height of one glyph cell of the font image, pixels
    std::string text;     ///< the text buffer, with the line breaks inserted by wrapping
    int textY;            ///< y of the first text line; negative once the text has scrolled
    int column;           ///< characters written on the current text line
    int lines;            ///< line breaks in the text buffer since it was last cleared

    /// Resets every field, reopens standard output onto "Log.txt" (unbuffered),
    /// writes the version line and becomes engineP.
    ///
    /// Logs Veltrix_VERSION and an empty line. When "Log.txt" cannot be written,
    /// standard output goes to /dev/null, one line on standard error says so, and the
    /// engine writes no log lines at all.
    Engine();
    /// Resets every field (releasing the font), logs the shutdown and clears engineP.
    /// Logs "Engine shutdown!" and an empty line.
    ~Engine();
    /// Not copyable: there is one engine per process.
    Engine(const Engine&) = delete;
    /// Not assignable: there is one engine per process.
    Engine& operator=(const Engine&) = delete;

    /// @name Life cycle and window
    /// @{

    /// Opens the window. Renderer::Choose asks the user first. Reloads every live
    /// texture for the renderer (Texture::Reload). Both renderers.
    ///
    /// Logs "  Engine init: WxH@BPP RENDERER", then "Init SDL OK" and "Creating
    /// SOFTWARE window OK" or "Creating OPENGL window OK"; on failure a line beginning
    /// with "Error" that carries SDL's error text. A window already open is closed first.
    /// @param width     window width in pixels
    /// @param height    window height in pixels
    /// @param bpp       colour depth in bits per pixel (0: the desktop's)
    /// @param flags     SDL video-mode flags; in OpenGL, SDL_DOUBLEBUF asks for double
    ///                  buffering
    /// @param renderer  the back end, or Renderer::Choose to ask the user
    /// @return true when the window is open; false when SDL cannot start (quit is then
    ///         set) or the video mode cannot be set
    bool Init(int width, int height, int bpp, unsigned int flags, Renderer renderer);
    /// Logs the shutdown ("Engine shutdown!") and, if a window is open, shuts SDL down.
    void Quit();
    /// Resets every field to its value after construction, releasing the font image.
    /// Writes nothing to the log and leaves the window as it is.
    void ClearClass();
    /// Closes the window and opens it again with another renderer, keeping textures,
    /// text, caption and frame limit; text mode loads its font again. Logs as Quit,
    /// then as Init.
    /// @param renderer  Renderer::Software or Renderer::OpenGL
    /// @return false when asked for the renderer in use or when the new window, its
    ///         font or its video mode cannot be set up; true otherwise
    bool ChangeRenderer(Renderer renderer);
    /// Enters video mode. In OpenGL the logical size w x h is mapped onto the window;
    /// in software the window's own size is kept.
    /// @param w  logical width (OpenGL only)
    /// @param h  logical height (OpenGL only)
    /// @return false on an OpenGL error; true otherwise
    bool VideoMode(int w, int h);
    /// Sets the OpenGL state for 2D drawing: an orthographic projection of w x h with its
    /// origin at the top-left corner, blending by alpha, textures on. OpenGL only.
    /// @param w  logical width
    /// @param h  logical height
    /// @return false on a GL error; true otherwise
    bool SetOpenGL(int w, int h);
    /// Sets the window caption (applied at once when a window is open, else by Init).
    /// @param caption  the new caption
    void SetCaption(std::string caption);
    /// Shows or hides the system mouse cursor.
    /// @param show  true to show it
    void ShowCursor(bool show);
    /// Draws an image as the mouse cursor every frame, centred on the mouse position,
    /// and hides the system cursor. Both renderers.
    /// @param cursor  the image, still owned by the caller; null: back to the system cursor
    void SetCursor(Texture* cursor);

    /// @}

    /// @name Player comforts
    /// @{

    /// Turns on, from now on and across renderer changes: Alt+Enter fullscreen (the
    /// desktop's size, the picture magnified by the largest whole factor that fits,
    /// centred); Alt+Plus and Alt+Minus step the window between 1x, 2x and 3x (the start
    /// from VELTRIX_SCALE); F12 saves "screenshot-NNNN.png"; the first gamepad's d-pad
    /// and left stick give the arrow codes and its buttons the keys of padButtons. These
    /// keys reach the application as no key at all. The application keeps drawing at
    /// its own size, and mouse positions are given in it. Call before or after Init.
    /// Both renderers. See @ref comforts_page.
    ///
    /// Logs "Gamepad NAME OK" for the pad it opens, "Window WxH (picture Nx) OK" or
    /// "Fullscreen WxH (picture Nx) OK" at each change of size, "Saving screenshot NAME
    /// OK" for each screenshot, and a line beginning with "Error" when VELTRIX_SCALE is
    /// not 1, 2 or 3 or a size or a screenshot cannot be had.
    /// @param padButtons  each gamepad button that gives a key, with its key code
    void EnableComforts(std::vector<PadButton> padButtons);

    /// @}

    /// @name Frame, input and timing
    /// @{

    /// Ends the frame: draws text (in text mode) and cursor, presents, clears, waits for
    /// the frame limit, updates FPS and delta, and takes one input event: keys, buttons
    /// and the close request in the order they came, mouse and joystick motion (the
    /// latest of each) in a frame that has none of them. Left Alt+F4 or
    /// the window's close button sets quit. Both renderers; writes nothing to the log.
    /// @return false once the user has asked to close
    bool Update();
    /// Key code of the event taken by the last Update.
    /// @return an EngineKey (0 none, 1 up, 2 down, 3 left, 4 right, 5 Return,
    ///         6 Backspace), otherwise the typed character
    int KeyPressed();
    /// Caps the frame rate: Update sleeps for the rest of each 1000 / n milliseconds.
    /// @param n  frames per second (0: no cap; negative: ignored)
    void SetFPSLimit(int n);

    /// @}

    /// @name Renderer chooser
    /// @{

    /// Paints the chooser's picture ("(O)penGL - (S)oftware") into the software screen
    /// surface; nothing without one. Software renderer only. Init with Renderer::Choose
    /// runs the chooser, which logs "LOOP!1 LOOP!2 LOOP!3" for each frame it waits.
    void DrawRenderChoose();

    /// @}

    /// @name Text mode
    /// See @ref text_mode_page.
    /// @{

    /// Enters text mode with a font image cut into glyph cells of gw x gh pixels: the
    /// text buffer is drawn by each Update, one cell per character. Logs as LoadIMG.
    /// Both renderers.
    /// @param file  the font image: 16 glyph cells a row, in character order
    /// @param gw    width of one glyph cell in pixels
    /// @param gh    height of one glyph cell in pixels
    /// @return false when the font image cannot be loaded or on an OpenGL error
    bool TextMode(std::string file, int gw, int gh);
    /// Loads the font image with glyph cells of gw x gh pixels, releasing the one loaded
    /// before. Logs as LoadIMG. Both renderers.
    /// @param file  the font image
    /// @param gw    width of one glyph cell in pixels
    /// @param gh    height of one glyph cell in pixels
    /// @return false when the image cannot be loaded
    bool OpenFont(std::string file, int gw, int gh);
    /// Draws a string at (x, y), glyphs placed by their centres, rotated and scaled.
    /// Both renderers; the colour applies in OpenGL only.
    /// @param s        the characters; "\n" starts a new line
    /// @param x        x of the first glyph cell's left edge
    /// @param y        y of the first line's top edge
    /// @param angle    rotation of each glyph in degrees
    /// @param scale_x  horizontal scale of each glyph
    /// @param scale_y  vertical scale of each glyph
    void ShowText(std::string s, int x, int y, float angle, float scale_x, float scale_y);
    /// Empties the text buffer and resets its layout counters.
    void ClearText();
    /// Sets the colour of all text (OpenGL renderer only).
    /// @param color  the colour
    /// @return always true
    bool SetFontColor(Color color);

    /// @}
};

/// @name Text stream
/// Append to the engine's text buffer, laid out as it arrives: wrapped at the window's
/// right edge, scrolled up once it reaches the bottom. See @ref text_mode_page.
/// @{

/// Appends a string.
/// @param engine  the engine
/// @param s       the characters; "\n" breaks the line, a lone "\r" rewinds it
/// @return engine, for the next <<
Engine& operator<<(Engine& engine, std::string s);
/// Appends one character.
/// @param engine  the engine
/// @param c       the character (NUL appends nothing)
/// @return engine, for the next <<
Engine& operator<<(Engine& engine, char c);
/// Appends a decimal number.
/// @param engine  the engine
/// @param n       the number
/// @return engine, for the next <<
Engine& operator<<(Engine& engine, int n);
/// Appends a number with six decimals.
/// @param engine  the engine
/// @param f       the number
/// @return engine, for the next <<
Engine& operator<<(Engine& engine, float f);
/// Sets the text colour (Engine::SetFontColor) and appends nothing.
/// @param engine  the engine
/// @param c       the colour
/// @return engine, for the next <<
Engine& operator<<(Engine& engine, Color c);

/// @}

/** @} */

/**
 * @defgroup textures Textures and image loading
 * @brief Images made ready for the renderer in use, reloaded when it changes.
 *
 * See @ref textures_page for an overview with an example.
 * @{
 */

/// One image made ready for the current renderer, with the names it was loaded from.
class Texture {
public:
    int width;              ///< image width in pixels; 0 until loaded
    int height;             ///< image height in pixels; 0 until loaded
    SDL_Surface* surface;   ///< the image in the software renderer; owned
    unsigned int gl_texture; ///< the image in the OpenGL renderer (a GL texture name); 0: none
    std::string file;       ///< image path, or the member name when archive is set
    std::string archive;    ///< RF archive that holds the image; empty for a plain file

    /// Every live texture, in order of construction; owns none of them.
    static std::vector<Texture*> reload_wsk;

    /// Makes an empty texture and appends it to the registry. Loads nothing.
    Texture();
    /// Releases the image and leaves the registry.
    ~Texture();
    /// Not copyable: the registry lists each texture once.
    Texture(const Texture&) = delete;
    /// Not assignable: the registry lists each texture once.
    Texture& operator=(const Texture&) = delete;

    /// Whether the texture holds an image.
    /// @return true when it holds an image of non-zero size
    bool IsOk();
    /// Loads every registered texture again for the renderer now in use, each from its
    /// file or archive member, keeping the Texture objects. Logs "Reloading N
    /// textures!", then as LoadIMG for each. Nothing without an engine.
    static void Reload();
};

/// Loads an image file (or, with archive set, a member of that RF archive) for the
/// current renderer: an SDL surface through SDL_image in software, a GL texture through
/// SOIL in OpenGL. Before the first Engine::Init nothing is loaded; Init loads it.
///
/// Reads PNG, JPEG, GIF (not in the desktop's OpenGL renderer) and BMP, told by the
/// content, not the name, of at most 8192 pixels a side. The header is read before the
/// picture is decoded: a larger picture, another format (TGA, PSD, HDR, ...) or a cut
/// or damaged header is refused as a picture that does not decode.
///
/// Logs "Opening texture: FILE OK" or "Error opening texture: FILE!"; for an archive
/// member "Wczytuje z RF!" and the reader's lines (LoadFromRF), with "Error! SIZE: 0"
/// when the member cannot be had.
/// @param file     the image path, or the member's name in the archive
/// @param archive  the RF archive, or "" for a plain file
/// @return a new texture, owned by the caller, always; test Texture::IsOk
Texture* LoadIMG(std::string file, std::string archive);

/** @} */

/**
 * @defgroup drawing Drawing
 * @brief Images centred on a point, turned and scaled; single pixels.
 *
 * In OpenGL every Blit starts from the identity model-view matrix (glLoadIdentity), so
 * an application may move or turn that matrix for its own drawing between any two
 * Blits: the next Blit still lands where its arguments say. Nothing here writes to the
 * log.
 * @{
 */

/// Draws the whole texture centred on (x, y), rotated and scaled. Both renderers;
/// nothing for a null texture or a centre outside the window.
/// @param texture  the image
/// @param x        x of the centre
/// @param y        y of the centre
/// @param angle    rotation in degrees
/// @param scale_x  horizontal scale (1: the image's size)
/// @param scale_y  vertical scale (1: the image's size)
void Blit(Texture* texture, int x, int y, float angle, float scale_x, float scale_y);
/// Draws the rectangle (src_x, src_y, src_w, src_h) of the texture centred on (x, y),
/// rotated and scaled. Both renderers; nothing for a null texture or a centre outside
/// the window.
/// @param texture  the image
/// @param x        x of the centre
/// @param y        y of the centre
/// @param src_x    left edge of the rectangle in the image
/// @param src_y    top edge of the rectangle in the image
/// @param src_w    width of the rectangle
/// @param src_h    height of the rectangle
/// @param angle    rotation in degrees
/// @param scale_x  horizontal scale
/// @param scale_y  vertical scale
void Blit(Texture* texture, int x, int y, int src_x, int src_y, int src_w, int src_h,
          float angle, float scale_x, float scale_y);
/// Software drawing of a surface onto the engine's screen, centred on (x, y), blended
/// by the surface's alpha. Software renderer; nothing without an engine or a surface.
/// @param surface  the picture
/// @param x        x of the centre
/// @param y        y of the centre
/// @param src_x    left edge of the part drawn
/// @param src_y    top edge of the part drawn
/// @param src_w    width of the part drawn (0 with src_h 0: the whole surface)
/// @param src_h    height of the part drawn
/// @param angle    rotation in degrees
/// @param scale_x  horizontal scale
/// @param scale_y  vertical scale
void BlitSoftware(SDL_Surface* surface, int x, int y, int src_x, int src_y, int src_w,
                  int src_h, float angle, float scale_x, float scale_y);
/// Reads one pixel of an 8, 16 or 32-bit surface. Any surface, in either renderer.
/// @param surface  the surface
/// @param x        column
/// @param y        row
/// @return the raw pixel value; 0 outside the surface or for other depths
Uint32 GetPixelSoftware(SDL_Surface* surface, int x, int y);
/// Stores a raw pixel value at (x, y) of an 8, 16 or 32-bit surface; nothing outside.
/// @param surface  the surface
/// @param x        column
/// @param y        row
/// @param pixel    the raw value, in the surface's own format
void PutPixelSoftware(SDL_Surface* surface, int x, int y, unsigned int pixel);

/** @} */

/**
 * @defgroup archive Resource archives
 * @brief Many files in one RF archive, read by name.
 *
 * An RF archive is a run of entries `%%VLTX%` + name + `%%VLTX%` + content, with no
 * lengths: a member ends where the next entry header begins. So content that itself
 * holds a whole entry header reads as the start of another entry; SaveToRF refuses
 * such a file. See @ref archive_page for an overview with an example. These functions
 * work without a window.
 * @{
 */

/// Stores the file as a new entry of the archive, named by the path exactly as given.
/// Refuses, with the archive as it was, when the file cannot be read, is the archive
/// itself, the archive cannot be written whole, or it would then not give every member
/// back byte for byte.
///
/// A refusal logs "Error storing FILE in RF ARCHIVE: REASON!" and LastRFError gives the
/// reason. Reading the archive back logs as LoadFromRF.
/// @param file     the file to store; its path becomes the member's name
/// @param archive  the archive
/// @param create   true: start the archive afresh; false: append to it
/// @return true when the file is stored
bool SaveToRF(std::string file, std::string archive, bool create);
/// Why the last SaveToRF of this process refused its file.
/// @return the reason in the words its log line uses ("no such file", ...); empty when
///         the last SaveToRF stored its file, or before the first
std::string LastRFError();
/// Reads the first member called name. Logs "NAZWA: " and the entry header it looks
/// for, a line for every byte it compares while it looks, and "Size: N TEST: M"; "Nie
/// ma takiego RF pliku!" when the archive cannot be opened.
/// @param name     the member's name, as stored
/// @param archive  the archive
/// @param count    set to the member's size in bytes (0 when there is none)
/// @return the member's bytes (new[], NUL-terminated, for the caller to delete[]), or
///         null when the archive cannot be opened or holds no such member
char* LoadFromRF(std::string name, std::string archive, int& count);

/// One entry of an RF archive, as the reader delimits it.
class RFEntry {
public:
    std::string name;  ///< member name, byte for byte as stored
    long long size;    ///< bytes of content
};

/// Lists the archive's entries in order. Writes nothing to the log.
/// @param archive  the archive
/// @param entries  emptied, then filled with the entries
/// @return false when the archive cannot be read or does not begin with an entry header
bool ListRF(std::string archive, std::vector<RFEntry>& entries);
/// Whether the archive's last member ends in what may be the start of an entry header
/// (`%%VLTX%` and no more than a name, to the end of the file): the archive may have
/// been cut short there, and that member cannot be told apart from a cut one.
/// Writes nothing to the log.
/// @param archive  the archive
/// @return true when it so ends; false otherwise or when it cannot be read
bool RFEndsInsideHeader(std::string archive);

/** @} */

/**
 * @defgroup sound Sound
 * @brief Sound effects and streamed music over SDL_mixer, for a program that turns them on.
 *
 * A program opens audio with one call, loads its effects from files or RF archive
 * members and plays them without waiting, and plays one piece of music at a time
 * beside them, looped or once, faded in and out, at a volume of its own; a program that never calls OpenAudio makes
 * no sound and behaves as if the module were not there. The player owns the volume:
 * the key the program names mutes and unmutes, and VELTRIX_AUDIO=0 in the environment
 * starts silent. Without a sound device (none in the machine, SDL_AUDIODRIVER naming a
 * missing driver, a device in use) OpenAudio logs one line and every later call
 * returns at once, doing nothing. Audio closes with Engine::Quit, which releases every
 * sound's samples, and opens again with the next Engine::Init, which loads them again.
 * See @ref sound_page for an overview with an example.
 * @{
 */

/// One sound effect, with the names it was loaded from. Its samples are loaded while
/// audio is open, and released when audio closes.
class Sound {
public:
    std::string file;       ///< sound file path, or the member name when archive is set
    std::string archive;    ///< RF archive that holds the sound; empty for a plain file
    struct Mix_Chunk* samples; ///< the sound mixed and ready (SDL_mixer's); null: none

    /// Makes an empty sound, known to the engine, which loads it when audio opens.
    Sound();
    /// Stops the sound where it plays, releases its samples and leaves the engine.
    ~Sound();
    /// Not copyable: the engine lists each sound once.
    Sound(const Sound&) = delete;
    /// Not assignable: the engine lists each sound once.
    Sound& operator=(const Sound&) = delete;

    /// Whether the sound holds samples to play.
    /// @return true when it was loaded while audio is open
    bool IsOk();
    /// Starts the sound on a free channel and returns at once; several sounds, and the
    /// same sound several times, play together. Nothing when muted, when audio is not
    /// open, when the sound holds nothing or when every channel is busy.
    /// @param volume  from 0 (silent) to 1 (as recorded), times the program's volume
    void Play(float volume = 1.0f);
};

/// Opens the audio device for sound effects: 44,100 Hz stereo, mixed in buffers of
/// 1,024 frames (23 ms), so a sound starts within about 50 ms of its Play. Opens now when
/// a window is open, otherwise with the next Engine::Init, and again after every
/// renderer change. From then on muteKey, as Engine::KeyPressed gives it, mutes and
/// unmutes (a letter also in the other case that Caps Lock types); it reaches the
/// program as no key at all.
///
/// Logs "Opening audio OK" or "Error opening audio: REASON!" (then every sound call
/// does nothing), "Sound off" or "Sound on" when
/// the player mutes or unmutes; "Sound off (VELTRIX_AUDIO=0)" when the environment
/// starts it muted.
/// @param muteKey  the key code that mutes and unmutes (KeyNone: none)
/// @return false when there is no sound device; true when audio is open or will open
///         with the next Engine::Init
bool OpenAudio(int muteKey);
/// Closes the audio device and stops using it: no sound plays until OpenAudio is called
/// again. Sound objects stay valid, without samples. Writes nothing to the log.
void CloseAudio();
/// Loads a sound file (or, with archive set, a member of that RF archive): a PCM WAV
/// file of 8 or 16 bits a sample, mono or stereo, at 8 to 96 kHz, up to a minute long
/// and 16 MiB. Anything else (another format, a header out of those bounds or one whose
/// chunks run past the file's end) is refused before SDL_mixer reads it, with the
/// reason in the log, and the sound plays nothing. While audio is not open the sound is
/// only named, and loaded when audio opens.
///
/// Logs "Opening sound: FILE OK" or "Error opening sound: FILE: REASON!", after the reader's
/// lines (LoadFromRF) for an archive member; nothing while audio is not open.
/// @param file     the sound file, or the member's name in the archive
/// @param archive  the RF archive, or "" for a plain file
/// @return a new sound, owned by the caller, always; test Sound::IsOk
Sound* LoadSound(std::string file, std::string archive);
/// Mutes or unmutes all sound, as the player's mute key does. Muting stops the sounds
/// that play. Logs "Sound off" or "Sound on" when it changes.
/// @param muted  true for silence
void SetAudioMuted(bool muted);
/// Whether sound is muted, by the player's key, by VELTRIX_AUDIO=0 or by SetAudioMuted.
/// @return true while muted
bool AudioMuted();
/// Sets the program's volume, which scales every sound played from now on.
/// @param volume  from 0 (silent) to 1 (as recorded, the start value)
void SetAudioVolume(float volume);

/// One piece of music: an Ogg Vorbis file (or RF archive member), kept encoded and
/// decoded a little at a time while it plays, so a minute of it costs its file's bytes,
/// not a minute of samples. One piece plays at a time, beside the sound effects, at a
/// volume of its own. Its stream is opened while audio is open, and closed when audio
/// closes, as a Sound's samples are.
class Music {
public:
    std::string file;          ///< music file path, or the member name when archive is set
    std::string archive;       ///< RF archive that holds the music; empty for a plain file
    std::vector<char> bytes;   ///< the file's encoded bytes, read while audio is open
    struct SDL_RWops* source;  ///< SDL's reader over bytes, which the stream decodes; null: none
    struct _Mix_Music* stream; ///< SDL_mixer's stream over source; null: none

    /// Makes an empty piece of music, known to the engine, which opens it when audio opens.
    Music();
    /// Stops the music if it is the one playing, closes its stream and leaves the engine.
    ~Music();
    /// Not copyable: the engine lists each piece once.
    Music(const Music&) = delete;
    /// Not assignable: the engine lists each piece once.
    Music& operator=(const Music&) = delete;

    /// Whether the music has a stream to play.
    /// @return true when it was opened while audio is open
    bool IsOk();
};

/// Loads a piece of music from an Ogg Vorbis file (or, with archive set, a member of that
/// RF archive) of up to 16 MiB. Anything else (another format, a file cut short or
/// broken in its headers) is refused with the reason in the log, and the music plays
/// nothing. While audio is not open the music is only named, and opened when audio opens.
///
/// Logs "Opening music: FILE OK" or "Error opening music: FILE: REASON!", after the
/// reader's lines (LoadFromRF) for an archive member; nothing while audio is not open.
/// @param file     the music file, or the member's name in the archive
/// @param archive  the RF archive, or "" for a plain file
/// @return a new piece of music, owned by the caller, always; test Music::IsOk
Music* LoadMusic(std::string file, std::string archive);
/// Starts a piece of music in place of the one playing, and returns at once. A looped
/// piece starts again from its beginning the moment it ends, without a gap, until
/// StopMusic or another PlayMusic; it also starts again when the player turns music
/// back on and when audio opens again. While muted (the mute key, SetAudioMuted or
/// SetMusicMuted) a looped piece waits silently for sound to come back, and a piece
/// played once is dropped. Nothing when audio is not open or the music holds no stream.
/// @param music    the piece to play; null stops the music
/// @param loop     true to play it over and over, false to play it once
/// @param fadeInMs the time the volume takes to rise from silence (0: at once)
void PlayMusic(Music* music, bool loop, int fadeInMs = 0);
/// Stops the music, at once or fading it out, and returns at once. A looped piece does
/// not come back until the next PlayMusic.
/// @param fadeOutMs the time the volume takes to fall to silence (0: at once)
void StopMusic(int fadeOutMs = 0);
/// Whether music is heard now (fading in or out included).
/// @return true while a piece plays and is not paused
bool MusicPlaying();
/// Pauses the music where it is, or lets it go on from there, as a game's pause does;
/// a fade stands still with it. A piece started while paused (by PlayMusic, by music
/// turned back on or by audio opening again) waits at its beginning. It does not
/// silence the effects, and the player's music key still turns the music off and on.
/// @param paused  true to hold the music, false to let it go on
void PauseMusic(bool paused);
/// Sets the music's volume, apart from the effects' volume (SetAudioVolume); it takes
/// effect at once, on the piece that plays too.
/// @param volume  from 0 (silent) to 1 (as recorded, the start value)
void SetMusicVolume(float volume);
/// Turns the music alone off or on, as the player's music key does; the effects go on.
/// Turning it off stops the piece that plays; turning it on starts a looped piece again.
/// Logs "Music off" or "Music on" when it changes.
/// @param muted  true for no music
void SetMusicMuted(bool muted);
/// Whether the music alone is off, by the player's music key or by SetMusicMuted (the
/// mute key silences it too, but is told by AudioMuted).
/// @return true while the music is off
bool MusicMuted();
/// Names the player's key that turns the music alone off and on (a letter also in the
/// other case that Caps Lock types); it reaches the program as no key at all. It counts
/// while audio is open, as the mute key does.
/// @param musicKey  the key code, as Engine::KeyPressed gives it (KeyNone: none, the start)
void SetMusicKey(int musicKey);

/** @} */

/**
 * @defgroup globals Exported globals
 * @brief The live engine, the version text and the frame timing.
 * @{
 */

extern Engine* engineP;              ///< the live engine, null when none
extern std::string Veltrix_VERSION;  ///< "Veltrix v1.0a": default caption, first log line
extern float FPS;                    ///< frames per second of the last full measuring period
extern int FPS_f;                    ///< frames counted in the current measuring period
extern Uint32 FPS_t;                 ///< tick count at which the current period began
extern float delta;                  ///< seconds between the ends of the last two frames
extern Uint32 delta_t;               ///< tick count at the end of the previous frame
extern Texture* last_used_texture;   ///< texture bound by the last OpenGL Blit

/** @} */

#pragma GCC visibility pop

#endif
