// The ids that the resource scripts and the code share: commands (CMD_),
// strings of the string table (IDS_), dialog templates (IDD_) and the
// controls of the templates (IDC_). Only #define lines, so that the resource
// compiler reads this file as the C++ compiler does.
#pragma once

// ---- Commands -------------------------------------------------------------
// Menus, accelerators, tool-bar and palette buttons send them to the main
// frame as WM_COMMAND; what the frame does not finish goes on to the active
// canvas.

// The scanner has an image ready (lParam: a packed bitmap's global handle).
#define CMD_SCANNER_IMAGE 1034

// File.
#define CMD_FILE_CLOSE 10000
#define CMD_FILE_EXIT 10001
#define CMD_FILE_NEW 10002
#define CMD_FILE_OPEN 10003
#define CMD_FILE_SAVE 10004
#define CMD_FILE_PRINT 10005
#define CMD_FILE_SAVE_AS 10006
#define CMD_FILE_OPEN_PATH 10007  // lParam: the path
#define CMD_FILE_FROM_CLIPBOARD 10008
#define CMD_FILE_SCANNER 10009    // only the menu picture of the camera input
#define CMD_FILE_SCANNER_SOURCE 10010
#define CMD_FILE_CLEAR_HISTORY 10011
#define CMD_FILE_EXPORTER 10013
#define CMD_FILE_LIST 10016
#define CMD_FILE_COLOR_MANAGEMENT 10018
#define CMD_FILE_CAMERA_INPUT 10019

// View and panels.
#define CMD_VIEW_OPTIONS 11000
#define CMD_VIEW_COORDS 11011
#define CMD_VIEW_RULERS 11013
#define CMD_VIEW_ZOOM_IN 11014
#define CMD_VIEW_ZOOM_OUT 11015
#define CMD_VIEW_DIM_OUTSIDE 11017
#define CMD_VIEW_COLOR_PANEL 11018
#define CMD_VIEW_BRUSH_PANEL 11020
#define CMD_VIEW_GRID 11021
#define CMD_VIEW_EXIF_PANEL 11022
#define CMD_VIEW_TABLET 11023
// The zoom presets, 10 % to 1000 %, in the order of the status bar's zoom
// menu.
#define CMD_VIEW_ZOOM_10 11031
#define CMD_VIEW_ZOOM_25 11032
#define CMD_VIEW_ZOOM_50 11033
#define CMD_VIEW_ZOOM_75 11034
#define CMD_VIEW_ZOOM_100 11035
#define CMD_VIEW_ZOOM_150 11036
#define CMD_VIEW_ZOOM_200 11037
#define CMD_VIEW_ZOOM_300 11038
#define CMD_VIEW_ZOOM_400 11039
#define CMD_VIEW_ZOOM_500 11040
#define CMD_VIEW_ZOOM_600 11041
#define CMD_VIEW_ZOOM_700 11042
#define CMD_VIEW_ZOOM_800 11043
#define CMD_VIEW_ZOOM_900 11044
#define CMD_VIEW_ZOOM_1000 11045

// Window.
#define CMD_WINDOW_TILE 12000
#define CMD_WINDOW_CASCADE 12001
#define CMD_WINDOW_CLOSE_ALL 12002
#define CMD_WINDOW_ARRANGE 12003
#define CMD_WINDOW_FIT 12004
// The canvases listed in the Window menu, from this id on.
#define CMD_WINDOW_CANVAS_FIRST 100

// Help.
#define CMD_HELP 13000
#define CMD_HELP_ABOUT 13001
#define CMD_HELP_SUPPORT 13002

// Edit.
#define CMD_EDIT_COPY 14000
#define CMD_EDIT_PASTE 14001          // also the tool of a floating paste from the clipboard
#define CMD_EDIT_PASTE_LAYER 14002
#define CMD_EDIT_PASTE_FILE 14003     // also the tool of a floating paste from a file
#define CMD_EDIT_INSERT_FILE 14004
#define CMD_EDIT_CUT 14005
#define CMD_EDIT_PASTE_TEXT 14006
#define CMD_EDIT_EXPORT_SELECTION 14007
#define CMD_EDIT_UNDO 14010
#define CMD_EDIT_TO_PARTS_BOX 14011
#define CMD_EDIT_REDO 14012
#define CMD_EDIT_PASTE_MATERIAL 14013

// Tools: the current tool of the paint settings is one of these.
#define CMD_TOOL_DAB_BRUSH 20000
#define CMD_TOOL_RECT 20001
#define CMD_TOOL_LINE 20002
#define CMD_TOOL_ELLIPSE 20003
#define CMD_TOOL_POLYGON 20004
#define CMD_TOOL_BRUSH 20005
#define CMD_TOOL_PASTE_IMAGE 20006     // a floating paste of the parts-box or text image
#define CMD_TOOL_WAND 20007
#define CMD_TOOL_POLYLINE 20008
#define CMD_TOOL_WIRE 20009
#define CMD_TOOL_SPLINE 20010
#define CMD_TOOL_BEZIER 20011
#define CMD_TOOL_FREE_BEZIER 20012
#define CMD_TOOL_LAYER 20014
#define CMD_TOOL_PAINT_LINE 20015
#define CMD_TOOL_PAINT_RECT 20016
#define CMD_TOOL_PAINT_ELLIPSE 20017
#define CMD_TOOL_PAINT_POLYGON 20018
#define CMD_TOOL_PAINT_RECT_OUTLINE 20019
#define CMD_TOOL_PAINT_ELLIPSE_OUTLINE 20020
#define CMD_TOOL_SMUDGE 20021
#define CMD_TOOL_BLUR 20022
#define CMD_TOOL_CLONE 20023
#define CMD_TOOL_GRAD_ELLIPSE 20024
#define CMD_TOOL_PAINT_POLYGON_OUTLINE 20025
#define CMD_TOOL_RAINBOW 20029
#define CMD_TOOL_MODE_FIRST 20510      // tool modes that the tool switch serves
#define CMD_TOOL_MODE_LAST 20515
#define CMD_TOOL_ERASER 20518
#define CMD_TOOL_EYEDROPPER 20519
#define CMD_TOOL_TRIM 20520
#define CMD_TOOL_HAND 20521

// Selection.
#define CMD_SEL_NONE 20500
#define CMD_SEL_ALL 20501
#define CMD_SEL_INVERT 20502
#define CMD_SEL_GROW 20503
#define CMD_SEL_SHRINK 20504
#define CMD_SEL_SOFTEN 20506
#define CMD_SEL_LAYER_RECT 20508
#define CMD_SEL_TO_BEZIER 21048
// Display styles of the selection outline: first, last, and the next one.
#define CMD_SEL_STYLE_FIRST 23000
#define CMD_SEL_STYLE_LAST 23002
#define CMD_SEL_STYLE_NEXT 23010

// Image and layers.
#define CMD_IMAGE_FILL 21000
#define CMD_IMAGE_STROKE 21001
#define CMD_IMAGE_CLEAR_PLANE 21012
#define CMD_IMAGE_RESET_TRANSPARENCY 21014
#define CMD_IMAGE_INVERT 21015
#define CMD_IMAGE_INVERT_MASK 21016
#define CMD_IMAGE_MERGE_COPY 21017
#define CMD_IMAGE_MERGE 21018
#define CMD_IMAGE_CTRL_J 21020         // the Ctrl+J accelerator; nothing serves it
#define CMD_IMAGE_DUPLICATE 21027
#define CMD_IMAGE_RESIZED_COPY 21028
#define CMD_IMAGE_ROTATED_COPY 21029
#define CMD_IMAGE_CHANNEL_COPY 21038
#define CMD_IMAGE_PARTS_FOLDER 21039
#define CMD_IMAGE_SEL_TO_LAYER 21040
#define CMD_IMAGE_TEXT 21041
#define CMD_IMAGE_BLACK_TO_LAYER 21042
#define CMD_IMAGE_TRIM 21045
#define CMD_IMAGE_CANVAS_SIZE 21046
#define CMD_IMAGE_CLEAR_EXIF 21065
#define CMD_IMAGE_GRADATION_FILL 21066
#define CMD_IMAGE_CLEAR 21067
#define CMD_IMAGE_CROP 21068
// After a tool switch: the canvas runs its command prologue (source flag 0,
// and any other source flag).
#define CMD_TOOL_SWITCHED 21069
#define CMD_TOOL_SWITCHED_KEEP 21070

// Corrections and effects.
#define CMD_CRCT_CURVE 21023
#define CMD_CRCT_ROTATE 21032
#define CMD_CRCT_BRIGHTNESS 21034
#define CMD_CRCT_LEVELS 21035
#define CMD_CRCT_AUTO 21036
#define CMD_CRCT_LENS 21051
#define CMD_CRCT_KEYSTONE 21053
#define CMD_CRCT_EFFECT 21055
#define CMD_CRCT_FOCUS 21058
#define CMD_CRCT_TEMPERATURE 21059
#define CMD_CRCT_DODGE 21060
#define CMD_CRCT_BURN 21061
#define CMD_CRCT_CAMERA 21062
#define CMD_CRCT_COMPOSITE 21063

// Tool options.
#define CMD_OPT_GRADATION 22000
#define CMD_OPT_CHANNEL_LOCK 22001

// Layers.
#define CMD_LAYER_ADD 25000
#define CMD_LAYER_DELETE 25001
#define CMD_LAYER_OPTIONS 25002

// The recent files of the File menus, and the separator before them.
#define CMD_RECENT_FIRST 40000
#define CMD_RECENT_LAST 40007
#define CMD_RECENT_SEPARATOR 40100

// Choices of the popup menus, which return them to the code that opened
// them: the floating paste, the layer tool, the points of the polygon and
// bezier tools and the colour model of the colour panel.
#define CMD_PASTE_MENU_PASTE 3
#define CMD_PASTE_MENU_ACTUAL_SIZE 21
#define CMD_PASTE_MENU_CANCEL 88
#define CMD_LAYER_MENU_OPTIONS 1
#define CMD_LAYER_MENU_DELETE 2
#define CMD_LAYER_MENU_FRONT 4
#define CMD_LAYER_MENU_BACK 5
#define CMD_LAYER_MENU_FORWARD 6
#define CMD_LAYER_MENU_BACKWARD 7
#define CMD_POINT_MENU_ADD 1
#define CMD_POINT_MENU_DELETE 2
#define CMD_MODEL_MENU_RGB 0
#define CMD_MODEL_MENU_CMY 1
#define CMD_MODEL_MENU_HSV 2
#define CMD_MODEL_MENU_HLS 3

// ---- Strings --------------------------------------------------------------

#define IDS_GRID_COLOR 1002             // "グリッドの色"
#define IDS_SHADOW_COLOR 1003           // "影色"
#define IDS_COLOR_PANEL_TITLE 1004     // "カラー"
#define IDS_BRUSH_PANEL_TITLE 1007     // "ブラシ"
#define IDS_EXIF_TITLE 1008             // "Exif情報"
#define IDS_CAMERA_INPUT 1009           // "デジタルカメラから入力"
#define IDS_MATERIAL_FOLDER 1010        // "素材フォルダ"
#define IDS_RIM_COLOR 1012              // "フチ色"
#define IDS_FRAME_COLOR 1016            // "枠の色"
#define IDS_TITLE_DOUBLE 1100           // "[倍精度]"
#define IDS_TITLE_FORMAT 1102           // "%s | %s [%d %%]"
#define IDS_INFO_FORMAT 1200            // "[%s] [%dx%d ﾋﾟｸｾﾙ]"
#define IDS_UI_FACE 1201                // "MS UI Gothic"
#define IDS_PRINT_DOC_NAME 1202         // "%sイメージ-[%s]"
#define IDS_CLEAR_HISTORY 1203          // "ヒストリをクリアしますか？"
#define IDS_CLIPBOARD_ERROR 1204        // "クリップボードのエラー"
#define IDS_NO_MEMORY 1205              // "メモリーが不足しました。"
#define IDS_SAVE_FAILED 1301            // "保存に失敗しました。"
#define IDS_CANNOT_OPEN 1302            // "ファイルを開けません。"
#define IDS_CREATE_FAILED 1303          // "新規作成に失敗しました。"
#define IDS_SCANNER_CANVAS_FAILED 1304  // "キャンバスの作成に失敗しました。"
#define IDS_NO_CLIPBOARD_DATA 1305      // "クリップボードにデータがありません。"
#define IDS_NO_TWAIN_MANAGER 1306       // "TWAINデータソースマネージャが使用できません。"
#define IDS_NO_TWAIN_SOURCE 1307        // "TWAINデータソースが使用できません。"
#define IDS_ALREADY_RUNNING 1308        // "複数起動することはできません。"
#define IDS_NO_PROGRAM_FOLDER 1309      // "起動フォルダを取得できません。"
#define IDS_SCREEN_DEPTH 1310           // "このプログラムは16色/256色では動作しません。"
#define IDS_FOLDER_TOO_LONG 1311        // "プログラムのフォルダのパスが長すぎるため、起動できません。"
#define IDS_LIST_FULL 1312              // "これ以上追加できません。"
#define IDS_NO_PRINTER 1313             // "プリンタドライバがインストールされていません。"
#define IDS_SAVE_NO_RESOURCES 1340      // "IPTC情報とPhotoshopの画像リソースは…含めずに保存しました。"
#define IDS_SAVE_NO_LAYER_DATA 1341     // "Photoshopのレイヤー情報は…含めずに保存しました。"
#define IDS_HAND_OVER_FAILED 1314       // "起動しているLumivoにファイルを渡せませんでした。…"
#define IDS_NO_ICM_DIALOG 1390          // the system has no colour-matching set-up dialog
#define IDS_NAME_SKIPPED 1320           // "ファイル名として開けないため飛ばしました：%s"
#define IDS_NOT_YET 1321                // "この機能はまだ使用できません。"
#define IDS_BASE_LAYER_MOVE 1400        // "ベースレイヤーを移動させることはできません。"
#define IDS_ASK_SAVE 1404               // "画像に変更があります。保存しますか？"
#define IDS_RESET_TRANSPARENCY 1406     // "透明色を初期化します。"
#define IDS_NAME_IN_USE 1407            // "このファイル名は使用できません。"
#define IDS_CLEAR_PLANE 1408            // "このプレーンをクリアします。"
#define IDS_ASK_REMOVE 1412             // "リストから削除してよろしいですか？"
#define IDS_BLACK_TO_LAYER 1414         // "画像の黒い部分をレイヤー化します。"
#define IDS_UNSUPPORTED_COLOR_MODE 1415 // "サポートしていないカラーモードです。"
#define IDS_SAVE_WARNING 1420           // "LMV形式以外では、…この形式で保存しますか？"
#define IDS_CLEAR_EXIF 1422             // "Exif情報をクリアします。よろしいですか？"
// The compositing dialog finds no other canvas.
#define IDS_NO_MIX_SOURCE 1423          // "合成できる画像がありません。…"
#define IDS_NAME_REFUSED 1430           // a name with a path character or ".."
// The channels of the channel copy.
#define IDS_CH_RED 5000                 // "赤"
#define IDS_CH_GREEN 5001               // "緑"
#define IDS_CH_BLUE 5002                // "青"
#define IDS_CH_VALUE 5003               // "明度"
#define IDS_CH_ALPHA 5005               // "透明色"
#define IDS_CH_AREA 5006                // "領域"
#define IDS_CH_MASK 5008                // "アルファ", numbered 1..5
#define IDS_LAYER_NAME 5009             // "レイヤー"
#define IDS_BASE_LAYER_NAME 5012        // "ベースレイヤー"
#define IDS_SIZE_BELOW_ONE 6000         // "変更後のサイズが０以下になりますので中止します。"
#define IDS_LAYER_SIZE_TOO_LARGE 6001   // a new layer side above 30,000 pixels
#define IDS_LAYER_RESIZE_FAILED 6002    // the new planes could not be made
#define IDS_DELETE_LAYER 9002           // "レイヤー[%s]を削除します。…"
#define IDS_BASE_LAYER_STAYS 9003       // "ベースレイヤーは削除できません。"
// The names of the blend modes, one a mode from "表示しない" (mode 0).
#define IDS_BLEND_HIDDEN 12000
#define IDS_BLEND_NORMAL 12001
#define IDS_BLEND_MULTIPLY 12002
#define IDS_BLEND_LIGHTEN 12003
#define IDS_BLEND_DARKEN 12004
#define IDS_BLEND_LUMINOSITY 12005
#define IDS_BLEND_HUE 12006
#define IDS_BLEND_HIGHLIGHT 12007
#define IDS_BLEND_DIFFERENCE 12008
#define IDS_BLEND_OVERLAY 12009
#define IDS_COORDS_LABEL 15000          // "[座標]"
#define IDS_ZOOM_LABEL 15001            // "  ズーム"
#define IDS_READING 15002               // "ファイルを読み込み中：%3d％完了"
#define IDS_WRITING 15003               // "ファイルを書き込み中：%3d％完了"
#define IDS_WORKING 15004               // "処理中です：%3d％完了"
#define IDS_RECT_INFO 15007             // "[%d,%d]-[%d,%d], ｻｲｽﾞ[%dx%d],中心[%d,%d]"
#define IDS_TIP_FORMAT 16000            // "■%s"
#define IDS_UNTITLED 17002              // "名前なし"
// The names of the colour depths of the open dialog's information line.
#define IDS_DEPTH_2 19000               // "2値"
#define IDS_DEPTH_16 19001              // "16色"
#define IDS_DEPTH_256 19002             // "256色"
#define IDS_DEPTH_FULL 19003            // "1677万色"
#define IDS_DEPTH_UNKNOWN 19004         // "不明"
// The file dialogs.
#define IDS_FILE_INFO 20000             // "%d x %dﾋﾟｸｾﾙ %s"
#define IDS_FILE_LAYERS 20001           // "レイヤー枚数 %d"
#define IDS_FILE_NONE 20002             // "ファイルは選択されていません。"
#define IDS_FILTER_TONE 20004           // "色調補正[*.CRC]/*.CRC/"
#define IDS_FILTER_ALL_IMAGES 20005     // "すべての画像ファイル"
#define IDS_SOURCE_SIZE 21000           // "元の画像の大きさ:%d x %d"
// The parts box: the caption it has for the open dialog's list button and
// the message of an extension list it cannot take.
#define IDS_PARTS_FILE_SELECT 20100     // "ファイル選択"
#define IDS_PARTS_CRITICAL 20101        // "critical error"
#define IDS_LOCALE 26210                // "Japanese"
// The tooltips of the tool palette's buttons.
#define IDS_TIP_LAYER_SELECT 26800     // "レイヤー選択"
#define IDS_TIP_HAND 26801             // "手のひら"
#define IDS_TIP_CLONE 26803            // "クローンブラシ"
#define IDS_TIP_EFFECT 26805           // "エフェクト"
#define IDS_TIP_COMPOSITE 26806        // "画像の合成"
#define IDS_TIP_DODGE 26808            // "覆い焼き"
#define IDS_TIP_BURN 26809             // "焼き込み"
#define IDS_TIP_TEMPERATURE 26810      // "色温度"
#define IDS_TIP_CAMERA 26811           // "カメラ効果"
#define IDS_TIP_TRIM 26813             // "トリミング"
#define IDS_TIP_ROTATE 26815           // "回転"
#define IDS_TIP_LENS 26816             // "レンズ補正"
#define IDS_TIP_KEYSTONE 26817         // "変形補正"
#define IDS_TIP_AUTO 26819             // "自動色補正(Clarivo適用)"
#define IDS_TIP_BRIGHTNESS 26820       // "色調補正"
#define IDS_TIP_FOCUS 26821            // "フォーカス"
#define IDS_TIP_CURVE 26822            // "トーンカーブ"
#define IDS_TIP_BRUSH 26824            // "ブラシ"
#define IDS_TIP_RAINBOW 26825          // "レインボー"
#define IDS_TIP_BLUR 26826             // "ぼかし"
#define IDS_TIP_SMUDGE 26827           // "こする"
#define IDS_TIP_ERASER 26828           // "ケシゴム"
#define IDS_TIP_EYEDROPPER 26830       // "スポイト"
#define IDS_TIP_TEXT 26832             // "文字"
#define IDS_TIP_RECT 26834             // "領域-[長方形]"
#define IDS_TIP_ELLIPSE 26835          // "領域-[円]"
#define IDS_TIP_GRAD_ELLIPSE 26836     // "領域-[円グラデーション]"
#define IDS_TIP_WIRE 26837             // "領域-[多角形]"
#define IDS_TIP_BEZIER 26839           // "領域-[ベジエ曲線]"
// Labels of the tool-options bar: its fields and its four tabs, one a
// palette group from "暗室".
#define IDS_OPT_OPACITY 26901          // "不透明度"
#define IDS_OPT_FEATHER 26902          // "領域ぼかし"
#define IDS_TAB_DARKROOM 27000         // "暗室"
#define IDS_TAB_CORRECTION 27001       // "修正"
#define IDS_TAB_EFFECTS 27002          // "効果"
#define IDS_TAB_PAINT 27003            // "ペイント"
// The colour panel's tabs, one a page from the picker.
#define IDS_PANEL_TAB_PICKER 27100     // "ピッカー"
#define IDS_PANEL_TAB_PALETTE 27101    // "パレット"
#define IDS_PANEL_TAB_TEXTURE 27102    // "テクスチャ"
// The texture dialog: its rotation choices from "回転しない" and its
// slider labels.
#define IDS_TEX_ROTATE_NONE 27350      // "回転しない"
#define IDS_TEX_ROTATE_RIGHT 27351     // "右90度"
#define IDS_TEX_ROTATE_HALF 27352      // "180度"
#define IDS_TEX_ROTATE_LEFT 27353      // "左90度"
#define IDS_TEX_ROTATE_FREE 27354      // "自由角度"
#define IDS_TEX_SIZE 27360             // "サイズ"
#define IDS_TEX_SPACING 27361          // "間隔"
#define IDS_NO_EXIF 27300               // "Exif情報はありません"
// The paper list of the new-image dialog, in its order.
#define IDS_PAPER_ANY 27400
#define IDS_PAPER_B5 27401
#define IDS_PAPER_B4 27402
#define IDS_PAPER_A4 27403
#define IDS_PAPER_POSTCARD 27404
#define IDS_PAPER_VGA 27405
#define IDS_PAPER_SVGA 27406
#define IDS_PAPER_XGA 27407
#define IDS_PAPER_SXGA 27408
#define IDS_PAPER_BANNER 27409
#define IDS_PAPER_SMALL_BANNER 27410
#define IDS_PAPER_L 27411
#define IDS_PAPER_2L 27412
#define IDS_PAPER_KG 27413
#define IDS_PAPER_SIXTH 27414
#define IDS_PAPER_QUARTER 27415
#define IDS_PAPER_CARD 27416
#define IDS_PAPER_CD 27417
#define IDS_PAPER_PANORAMA 27418

// The text dialog: the names of the warp styles, one a style from "通常"
// (style 0) to "下円形外側" (style 13), ended by a single blank; the labels
// of its checks and colour buttons.
#define IDS_WARP_PLAIN 26400            // "通常"
#define IDS_WARP_BULGE 26401            // "中心部膨らむ"
#define IDS_WARP_PINCH 26402            // "中心部へこむ"
#define IDS_WARP_GROW_RIGHT 26403       // "右が膨らむ"
#define IDS_WARP_GROW_LEFT 26404        // "左が膨らむ"
#define IDS_WARP_ARC_UP 26405           // "上円形"
#define IDS_WARP_ARC_DOWN 26406         // "下円形"
#define IDS_WARP_WAVE 26407             // "波形"
#define IDS_WARP_WAVE_BACK 26408        // "波形（逆）"
#define IDS_WARP_RISE 26409             // "右上がり"
#define IDS_WARP_FALL 26410             // "右下がり"
#define IDS_WARP_RING 26411             // "円形外側"
#define IDS_WARP_RING_UP 26412          // "上円形外側"
#define IDS_WARP_RING_DOWN 26413        // "下円形外側"
#define IDS_WARP_END 26414              // " "
#define IDS_WARP_FIRST IDS_WARP_PLAIN
#define IDS_TEXT_SHADOW 28010           // "影"
#define IDS_TEXT_SHADOW_COLOR 28020     // "影色..."
#define IDS_TEXT_BACKING 28030          // "台紙"
#define IDS_TEXT_FRAME_COLOR 28040      // "枠の色..."
#define IDS_TEXT_BACKING_COLOR 28050    // "台紙の色..."
// The correction dialogs.
#define IDS_LEVELS_BRIGHTNESS 1011      // "明度"
#define IDS_CURVE_BEZIER 1700           // "ﾍﾞｼﾞｴ曲線"
#define IDS_CURVE_STRAIGHT 1701         // "直線"
#define IDS_CHANNEL_RED 1800            // "赤"; 1800 + channel mode up to 1809 "RGB"
#define IDS_CHANNEL_RGB 1809
#define IDS_CURVE_LABEL 1900            // "曲線"
#define IDS_CHANNEL_LABEL 1901          // "チャンネル"
#define IDS_POINTS_LABEL 1902           // "制御点"
#define IDS_BRCONT_BRIGHTNESS 27700     // "明るさ"
#define IDS_BRCONT_CONTRAST 27701       // "軟調/硬調"
#define IDS_BRCONT_SATURATION 27702     // "鮮やかさ"
// The focus, dodge and burn panels' slider labels.
#define IDS_LEVEL 1013                  // "レベル"
#define IDS_SHARP_FOCUS 27800           // "ﾌｫｰｶｽ"
#define IDS_SHARP_GRAIN 27801           // "粒状感"
// The colour-temperature panel's slider label.
#define IDS_ONDO_LABEL 1014             // "色温度"
// The lens correction's slider labels: 27900 + slider.
#define IDS_LENS_AMOUNT 27900           // "補正量"
#define IDS_LENS_CURVE 27901            // "カーブ"
#define IDS_LENS_BALANCE 27902          // "バランス"

// ---- Dialog templates ---------------------------------------------------

// The message box, one template for each set of buttons.
#define IDD_MSGBOX "zka_msgbox"
#define IDD_MSGBOX_YES_NO "zka_msgbox_yn"
#define IDD_MSGBOX_OK_CANCEL "zka_msgbox_oc"
#define IDD_MSGBOX_YES_NO_CANCEL "zka_msgbox_ync"
#define IDD_SPLASH "zka_title"
#define IDD_EXIF_PANEL "zka_exif"
#define IDD_CAMERA_INPUT "zka_camerainp"
#define IDD_NEW_IMAGE "zka_new"
#define IDD_CANVAS_SIZE "zka_canvresize"
#define IDD_CHANNEL_COPY "zka_chcopy"
// The part that the open and Save As dialogs add below their own controls.
#define IDD_FILE_DLG_EXTRA "zk_fopenhook"
#define IDD_COLOR_PICK "colorseldlg"
#define IDD_LAYER_OPT "zka_layeropt"
// The small dialogs of the frame and the canvas commands.
#define IDD_RULER "zka_gage"
#define IDD_GRID "zka_grid"
#define IDD_CHANNEL_LOCK "zka_chlock"
#define IDD_SEL_SOFTEN "zka_sellow"
#define IDD_SEL_SHRINK "zka_selmin"
#define IDD_SEL_GROW "zka_selmax"
#define IDD_RESIZE_DUP "zka_resize"
#define IDD_DISP_OPT "vu00_dispopt"
#define IDD_ABOUT "zka_title"
#define IDD_CLEAR "zka_clear"
#define IDD_NAME_INPUT "zka_inpstr"
#define IDD_LAYER_RESIZE "zka_layresize"
// Dialogs that no command opens.
#define IDD_MEM_NOTICE "zka_memwarn"
#define IDD_PEN_LIST "zka_brushlist"
#define IDD_CANV_LIST "zka_canvaslist"
#define IDD_ADD_PEN "zka_addpen"
#define IDD_ADD_CANV "zka_addcanv"
#define IDD_NUMBER_LIST "zka_tdlist"
#define IDD_FIX_ALPHA "zka_fixalp"
#define IDD_PEN_SCALE "optpen_size"
#define IDD_SAVE_WARNING "zka_save"
#define IDD_LINE_MODE "zka_cline"
#define IDD_LAYER_MERGE "zka_layermix"
#define IDD_ROTATE_COPY "zka_rotate"
#define IDD_LAYER_ADD "zka_layeradd"
#define IDD_SEL_HISTORY "zka_histopt"
#define IDD_NUMBER_INPUT "zka_inpnum"
#define IDD_LAYER_CHOICE "zka_laysel"
#define IDD_PLANE_CHOICE "zka_plsel"
#define IDD_BG_COLOR "zka_bgcolor"
// Option pages and icon panels that nothing opens.
#define IDD_OPT_TEXT "opt_text"
#define IDD_OPT_RANGE "opt_range"
#define IDD_OPT_RANGE_HOST "opt_rangehost"
#define IDD_TOOL_ICONS "opt_toolicons"
#define IDD_FILL_ICONS "opt_fillicons"
// The parts box: the grid of thumbnails with OK and Cancel.
#define IDD_PARTS_BOX "zka_partsbox"
// The print dialog and its two panels (normal print, sticker print).
#define IDD_PRINT "wdv_prt"
#define IDD_PRINT_NORMAL "wdv_prtbase"
#define IDD_PRINT_STICKER "wdv_prtbase2"
// The floating colour panel, its pages, and the brush panel with its
// pen-size page.
#define IDD_COLOR_PANEL "zka_cpanel_color"
#define IDD_PALETTE_PAGE "vu00_ctrl1pal"
#define IDD_PICKER_PAGE "vu00_ctrl1sub"
#define IDD_BRUSH_PANEL "zka_panel_opt"
#define IDD_PEN_SIZE_PAGE "wdv_pensize"
// The texture size, spacing and rotation dialog and its panel.
#define IDD_TEX_RESIZE "wdv_texresize"
#define IDD_TEX_RESIZE_BASE "wdv_texresizebase"
// The text dialog and its panel.
#define IDD_TEXT "wdv_text"
#define IDD_TEXT_PANEL "wdv_textbase"
// Shown when the screen's size or depth changed during the run.
#define IDD_SCREEN_CHANGE "vu_screenchange"
// The tablet settings and the trimming tool's panel.
#define IDD_TABLET "zka_tablet"
#define IDD_TRIM_PANEL "wdv_trim"
// The rotation dialog with its panel, and the trimming dialog's panel.
#define IDD_ROTATE "wdv_rotate"
#define IDD_ROTATE_PANEL "wdv_rttbase"
#define IDD_TRIM_BASE "wdv_trimbase"
// The correction dialogs: the outer dialogs and their panels.
#define IDD_CURVE "wdv_curve"
#define IDD_HISTG "wdv_histg"
#define IDD_BRCONT "wdv_brcont"
#define IDD_CRCT_PANEL "wdv_base2"
#define IDD_CURVE_PANEL "wdv_curvebase"
#define IDD_HISTG_PANEL "wdv_histbase"
// The focus, dodge and burn dialogs (their panel is IDD_CRCT_PANEL).
#define IDD_SHARP "wdv_sharp"
#define IDD_OOI "wdv_ooi"
#define IDD_YAKI "wdv_yaki"
// The compositing dialog and its panel.
#define IDD_MIX "wdv_mix"
#define IDD_MIX_PANEL "wdv_mixbase"
// The colour-temperature dialog (its panel is IDD_CRCT_PANEL).
#define IDD_ONDO "wdv_ondo"
// The lens correction and its panel.
#define IDD_LENS "wdv_lens"
#define IDD_LENS_PANEL "IDD_MONITOR_DLG"

// The pen editor and the gradation dialog.
#define IDD_PEN_EDIT "zka_penedit"
#define IDD_TONE "zka_tone"
// ---- Controls -------------------------------------------------------------

// The message box's list of lines.
#define IDC_MSGBOX_LIST 100
// The Exif panel's caption strip.
#define IDC_EXIF_CAPTION 888
// The Exif panel's row host and its column splitter.
#define IDC_EXIF_ROWS 900
#define IDC_EXIF_SPLITTER 901
// The screen-change notice's text.
#define IDC_SCREEN_CHANGE_TEXT 100
// The new-image dialog.
#define IDC_NEW_WIDTH 100
#define IDC_NEW_WIDTH_SPIN 101
#define IDC_NEW_HEIGHT 102
#define IDC_NEW_HEIGHT_SPIN 103
#define IDC_NEW_RESOLUTION 300
#define IDC_NEW_RESOLUTION_SPIN 301
#define IDC_NEW_UNIT 400
#define IDC_NEW_PAPER 420
#define IDC_NEW_LANDSCAPE 440
#define IDC_NEW_PORTRAIT 441
// The file dialogs' added part: the preview switch, the list button, the
// information line, the preview and the layer line.
#define IDC_FILE_PREVIEW_ON 100
#define IDC_FILE_LIST 101
#define IDC_FILE_INFO 102
#define IDC_FILE_PREVIEW 103
#define IDC_FILE_LAYERS 104

// The colour picker dialog.
#define IDC_CSEL_FIELD 100      // hue by saturation
#define IDC_CSEL_VALUE_RAMP 101
#define IDC_CSEL_RED_RAMP 102   // then green and blue
#define IDC_CSEL_GREEN_RAMP 103
#define IDC_CSEL_BLUE_RAMP 104
#define IDC_CSEL_HUE 105        // then saturation and value
#define IDC_CSEL_SAT 106
#define IDC_CSEL_VALUE 107
#define IDC_CSEL_RED 108        // then green and blue
#define IDC_CSEL_GREEN 109
#define IDC_CSEL_BLUE 110
#define IDC_CSEL_SWATCH 111
#define IDC_CSEL_HUE_SPIN 112   // then saturation, value, red, green, blue
#define IDC_CSEL_SAT_SPIN 113
#define IDC_CSEL_VALUE_SPIN 114
#define IDC_CSEL_RED_SPIN 115
#define IDC_CSEL_GREEN_SPIN 116
#define IDC_CSEL_BLUE_SPIN 117
#define IDC_CSEL_POCKET 500     // the 20 pockets 500..519
#define IDC_CSEL_POCKET_LAST 519
// The layer options.
#define IDC_LOPT_OPACITY 100
#define IDC_LOPT_BAR 101
#define IDC_LOPT_NAME 102
#define IDC_LOPT_MODE 103
#define IDC_LOPT_X 110
#define IDC_LOPT_X_SPIN 111
#define IDC_LOPT_Y 112
#define IDC_LOPT_Y_SPIN 113
// Rulers, make blank: radio buttons for the choices 0..3.
#define IDC_CHOICE_FIRST 100
#define IDC_CHOICE_LAST 103
// The grid.
#define IDC_GRID_X 100
#define IDC_GRID_X_SPIN 101
#define IDC_GRID_Y 102
#define IDC_GRID_Y_SPIN 103
#define IDC_GRID_X_UNIT 108
#define IDC_GRID_Y_UNIT 109
#define IDC_GRID_SNAP 110
#define IDC_GRID_COLOR 111
#define IDC_GRID_SWATCH 112
#define IDC_GRID_INVERT 113
// The channel lock.
#define IDC_LOCK_MODE 100
#define IDC_LOCK_FIRST 101      // the three channel boxes 101..103
#define IDC_LOCK_LAST 103
// The selection amount.
#define IDC_SELAMT_AMOUNT 100
#define IDC_SELAMT_SPIN 101
#define IDC_SELAMT_DENSITY 110
#define IDC_SELAMT_DITHER 111
// The resized duplicate.
#define IDC_RDUP_WIDTH 100
#define IDC_RDUP_WIDTH_SPIN 101
#define IDC_RDUP_HEIGHT 102
#define IDC_RDUP_HEIGHT_SPIN 103
#define IDC_RDUP_RATIO 105
#define IDC_RDUP_RATIO_SPIN 106
#define IDC_RDUP_KEEP 110
#define IDC_RDUP_SOURCE 111
#define IDC_RDUP_RATIO_LABEL 129
#define IDC_RDUP_PERCENT 130
// The display options.
#define IDC_DISP_TOOLBAR 100
#define IDC_DISP_STATUSBAR 101
#define IDC_DISP_PANEL 102
// One text or number field of the input dialogs, with its spin.
#define IDC_INPUT_EDIT 100
#define IDC_INPUT_SPIN 101
// The layer resize.
#define IDC_LRES_SIDE 100       // left, right, top, bottom boxes 100..103
#define IDC_LRES_AMOUNT 110     // their amounts 110..113
#define IDC_LRES_SPIN 120       // their spins 120..123
#define IDC_LRES_GROW_LEFT 130  // grow and shrink pairs: 130/131, 140/141, 150/151, 160/161
// Lists of the dialogs that no command opens.
#define IDC_LIST 100
#define IDC_LIST_BUTTON1 101
#define IDC_LIST_BUTTON2 102
#define IDC_NOTICE_CHECK 101
#define IDC_SIZE_WIDTH 100
#define IDC_SIZE_HEIGHT 101
#define IDC_FIXALP_VIEW 101
#define IDC_PENSCALE_RESET 102
#define IDC_LINE_MODE_FIRST 100
#define IDC_MERGE_TARGET 100    // 100..102
#define IDC_MERGE_ALPHA 110     // 110..112
#define IDC_ROTATE_KIND 100     // 100..103
#define IDC_ROTATE_ANGLE 110
#define IDC_ROTATE_ANGLE_SPIN 111
#define IDC_ROTATE_VIEW 120
#define IDC_LADD_FULL 100
#define IDC_LADD_FREE 101
#define IDC_LADD_WIDTH 110
#define IDC_LADD_WIDTH_SPIN 111
#define IDC_LADD_HEIGHT 120
#define IDC_LADD_HEIGHT_SPIN 121
#define IDC_LSEL_LAYERS 100
#define IDC_LSEL_VIEW 101
#define IDC_LSEL_SEEN 110
#define IDC_LSEL_CURRENT 111
#define IDC_LSEL_CHOSEN 112
#define IDC_LSEL_PLANES 120
#define IDC_BGCOLOR_FIRST 100   // the eight colour buttons 100..107
#define IDC_BGCOLOR_LAST 107
// The text-brush page.
#define IDC_OTEXT_VIEW 100
#define IDC_OTEXT_FACE 101
#define IDC_OTEXT_TEXT 102
#define IDC_OTEXT_SIZE 103
#define IDC_OTEXT_SIZE_SPIN 104
#define IDC_OTEXT_BOLD 105
#define IDC_OTEXT_ITALIC 106
#define IDC_OTEXT_PAGE 110      // page buttons 110..113
// The range page.
#define IDC_ORANGE_RAMP 100
#define IDC_ORANGE_VALUE 101
#define IDC_ORANGE_LABEL 102
#define IDC_ORANGE_EDGE 103
#define IDC_ORANGE_PLANE 104
#define IDC_ORANGE_LAYER 106
// The print dialog: the preview and the mode buttons.
#define IDC_PRT_VIEW 1000
#define IDC_PRT_MODE_NORMAL 2000
#define IDC_PRT_MODE_STICKER 2001
// The panels of the print dialog: the size and place of the picture with
// their spins, unit labels and labels, the unit buttons, the copies, fit to
// the page, centre, printer set-up and print; the sheet list of the sticker
// print. Close is IDOK.
#define IDC_PRT_SETUP 100
#define IDC_PRT_PRINT 101
#define IDC_PRT_SHEETS 150
#define IDC_PRT_WIDTH 301
#define IDC_PRT_WIDTH_SPIN 302
#define IDC_PRT_WIDTH_UNIT 303
#define IDC_PRT_WIDTH_LABEL 304
#define IDC_PRT_HEIGHT 310
#define IDC_PRT_HEIGHT_SPIN 311
#define IDC_PRT_HEIGHT_UNIT 312
#define IDC_PRT_HEIGHT_LABEL 313
#define IDC_PRT_COPIES 330
#define IDC_PRT_COPIES_SPIN 331
#define IDC_PRT_COPIES_LABEL 332
#define IDC_PRT_COPIES_UNIT 333
#define IDC_PRT_MM 340
#define IDC_PRT_INCH 341
#define IDC_PRT_LEFT 351
#define IDC_PRT_LEFT_SPIN 352
#define IDC_PRT_LEFT_UNIT 353
#define IDC_PRT_LEFT_LABEL 354
#define IDC_PRT_TOP 360
#define IDC_PRT_TOP_SPIN 361
#define IDC_PRT_TOP_UNIT 362
#define IDC_PRT_TOP_LABEL 363
#define IDC_PRT_FIT 370
#define IDC_PRT_CENTRE 371
#define IDC_PRT_UNIT_LABEL 374
// The canvas-size dialog: per side (left, right, top, bottom) the check
// box, the amount, its scroll bar and the grow and shrink buttons, the
// buttons of a side 10 ids after those of the side before.
#define IDC_CANVSIZE_ON 100
#define IDC_CANVSIZE_AMOUNT 110
#define IDC_CANVSIZE_SPIN 120
#define IDC_CANVSIZE_GROW 130
#define IDC_CANVSIZE_SHRINK 131
// The channel-copy dialog.
#define IDC_CHCOPY_SOURCE 100
#define IDC_CHCOPY_TARGET 101
#define IDC_CHCOPY_INVERT 102
#define IDC_CHCOPY_INSIDE 103

// The caption strip of the colour and brush panels.
#define IDC_PANEL_CAPTION 888
// The colour panel's tab buttons: picker, palette, texture.
#define IDC_PANEL_TAB_PICKER 8000
#define IDC_PANEL_TAB_PALETTE 8001
#define IDC_PANEL_TAB_TEXTURE 8002
// The picker page: the current colour box, the three sliders and their
// letters, the hue and saturation field, the value ramp, the letters of
// the hue set, the model button, and the six number fields, each followed
// by its spin arrows (red, green, blue, hue, saturation, value).
#define IDC_PICK_BOX 300
#define IDC_PICK_SLIDER0 110
#define IDC_PICK_SLIDER1 111
#define IDC_PICK_SLIDER2 112
#define IDC_PICK_LETTER_R 120
#define IDC_PICK_LETTER_G 121
#define IDC_PICK_LETTER_B 122
#define IDC_PICK_FIELD 101
#define IDC_PICK_RAMP 102
#define IDC_PICK_LETTER_H 123
#define IDC_PICK_LETTER_S 124
#define IDC_PICK_LETTER_V 125
#define IDC_PICK_MODEL 200
#define IDC_PICK_RED 400
#define IDC_PICK_RED_SPIN 401
#define IDC_PICK_GREEN 402
#define IDC_PICK_GREEN_SPIN 403
#define IDC_PICK_BLUE 404
#define IDC_PICK_BLUE_SPIN 405
#define IDC_PICK_HUE 406
#define IDC_PICK_HUE_SPIN 407
#define IDC_PICK_SAT 408
#define IDC_PICK_SAT_SPIN 409
#define IDC_PICK_VALUE 410
#define IDC_PICK_VALUE_SPIN 411
// The brush panel's pen-preset grid and its pen-size page.
#define IDC_PEN_GRID 100
#define IDC_PEN_SIZE_LABEL 100
#define IDC_PEN_SIZE 101
#define IDC_PEN_SIZE_SPIN 102
#define IDC_PEN_TIP_LABEL 103
#define IDC_PEN_TIP_ROUND 110
#define IDC_PEN_TIP_SQUARE 111
// The texture dialog's panel: reset, and the controls it makes itself.
#define IDC_TEX_RESET 100
#define IDC_TEX_PREVIEW 1000
#define IDC_TEX_LABEL_SIZE 1500
#define IDC_TEX_LABEL_SPACING 1501
#define IDC_TEX_TRACK_SIZE 1600
#define IDC_TEX_TRACK_SPACING 1601
#define IDC_TEX_VALUE_SIZE 1700
#define IDC_TEX_VALUE_SPACING 1701
#define IDC_TEX_ROTATE_FIRST 1800
#define IDC_TEX_ROTATE_LAST 1804
#define IDC_TEX_ANGLE 1810
#define IDC_TEX_ANGLE_SPIN 1811
// The text dialog: its preview, and the controls of its panel.
#define IDC_TEXT_VIEW 100
#define IDC_TEXT_OK 1       // the panel's OK and Cancel end the dialog
#define IDC_TEXT_CANCEL 2
#define IDC_TEXT_EDIT 100
#define IDC_TEXT_FACE1 110
#define IDC_TEXT_FACE2 111
#define IDC_TEXT_TONE_FILTER 122
#define IDC_TEXT_TONE_VIEW 123
#define IDC_TEXT_BLUR 129
#define IDC_TEXT_BLUR_VALUE 130
#define IDC_TEXT_SHADOW 131
#define IDC_TEXT_SHADOW_X 132
#define IDC_TEXT_SHADOW_X_VALUE 133
#define IDC_TEXT_SHADOW_Y 134
#define IDC_TEXT_SHADOW_Y_VALUE 135
#define IDC_TEXT_SHADOW_COLOR 136
#define IDC_TEXT_THICKNESS 150
#define IDC_TEXT_THICKNESS_SPIN 151
#define IDC_TEXT_STYLE 152
#define IDC_TEXT_FRAME 153
#define IDC_TEXT_BACKING_COLOR 154
#define IDC_TEXT_BACKING 156
#define IDC_TEXT_FRAME_COLOR 157
#define IDC_TEXT_EDIT_LABEL 200
#define IDC_TEXT_FACE1_LABEL 201
#define IDC_TEXT_FACE2_LABEL 202
#define IDC_TEXT_FRAME_LABEL 204
#define IDC_TEXT_STYLE_LABEL 205
#define IDC_TEXT_SHADOW_X_LABEL 210
#define IDC_TEXT_SHADOW_Y_LABEL 211
#define IDC_TEXT_BLUR_LABEL 212
#define IDC_TEXT_THICKNESS_LABEL 230
// The correction dialogs' panels: the buttons of every panel (the hidden
// 9999 holds the default), the brush button built at run time.
#define IDC_CRCT_HIDDEN 9999
#define IDC_CRCT_APPLY 19999
#define IDC_CRCT_REVERT 19998
#define IDC_CRCT_BRUSH 19997
#define IDC_CRCT_CLOSE 1
// The tone curve's panel.
#define IDC_CURVE_GRAPH 100
#define IDC_CURVE_OUT_BAR 101
#define IDC_CURVE_IN_BAR 102
#define IDC_CURVE_MAP_BAR 103
#define IDC_CURVE_METHOD 104
#define IDC_CURVE_CHANNEL 105
#define IDC_CURVE_METHOD_LABEL 106
#define IDC_CURVE_CHANNEL_LABEL 107
#define IDC_CURVE_RESET 108
#define IDC_CURVE_POINTS_LABEL 109
#define IDC_CURVE_POINTS 110
#define IDC_CURVE_SAVE 111
#define IDC_CURVE_LOAD 112
// The levels panel.
#define IDC_HISTG_RESET 104
#define IDC_HISTG_GRAPH 110
#define IDC_HISTG_CHANNEL 120  // 120..123: brightness, red, green, blue
// The brightness-contrast panel: row k of slider 1010 + k, label 1020 + k,
// value 1030 + k, up 1040 + k, down 1050 + k, bar 1060 + k.
#define IDC_BRCONT_SLIDER 1010
#define IDC_BRCONT_LABEL 1020
#define IDC_BRCONT_VALUE 1030
#define IDC_BRCONT_UP 1040
#define IDC_BRCONT_DOWN 1050
#define IDC_BRCONT_BAR 1060
#define IDC_BRCONT_RGB 2040
#define IDC_BRCONT_CMY 2041
// The single-value slider panels (focus, dodge, burn): row k of bar
// 1000 + k, slider 1110 + k, label 1120 + k, value 1130 + k, up 1140 + k,
// down 1150 + k, and the control that shows the region at 1:1.
#define IDC_SLIDER_BAR 1000
#define IDC_SLIDER_SLIDER 1110
#define IDC_SLIDER_LABEL 1120
#define IDC_SLIDER_VALUE 1130
#define IDC_SLIDER_UP 1140
#define IDC_SLIDER_DOWN 1150
#define IDC_SHARP_REGION 1005
#define IDC_OOI_REGION 1001
// The compositing dialog: its preview window; on the panel the list of the
// other canvases, the tracks, edits, "%" signs and labels of opacity (+0)
// and size (+1), the pattern label and the eight pattern buttons.
#define IDC_MIX_VIEW 1000
#define IDC_MIX_LIST 100
#define IDC_MIX_TRACK 110
#define IDC_MIX_EDIT 120
#define IDC_MIX_PERCENT 130
#define IDC_MIX_LABEL 140
#define IDC_MIX_PATTERN_LABEL 150
#define IDC_MIX_PATTERN 1010  // 1010..1017
// The colour-temperature panel's control that shows the region at 1:1.
#define IDC_ONDO_REGION 1001
// The lens correction: the preview window, the grid box and the slider
// rows (track 1010 + i, label 1020 + i, value 1030 + i).
#define IDC_LENS_VIEW 1060
#define IDC_LENS_MONITOR 101
#define IDC_LENS_TRACK 1010
#define IDC_LENS_LABEL 1020
#define IDC_LENS_VALUE 1030
// The pen editor: the preview, width and height with their spin arrows,
// the rim colour, and the five shape buttons.
#define IDC_PEN_EDIT_PREVIEW 100
#define IDC_PEN_EDIT_WIDTH 101
#define IDC_PEN_EDIT_WIDTH_SPIN 102
#define IDC_PEN_EDIT_HEIGHT 103
#define IDC_PEN_EDIT_HEIGHT_SPIN 104
#define IDC_PEN_EDIT_RIM 105
#define IDC_PEN_EDIT_SHAPE_FIRST 110
#define IDC_PEN_EDIT_SHAPE_LAST 114
// The tablet-settings window: what the pressure changes, the curve's plot
// and its two buttons.
#define IDC_TABLET_OPACITY 100
#define IDC_TABLET_DENSITY 101
#define IDC_TABLET_SIZE 102
#define IDC_TABLET_CURVE 110
#define IDC_TABLET_CURVE_UP 120
#define IDC_TABLET_CURVE_DOWN 121
// The rotation dialog: its preview, the four choice buttons (right 90, 180,
// left 90, free angle), the angle and its spin.
#define IDC_RTT_VIEW 2000
#define IDC_RTT_CHOICE 1010  // 1010..1013
#define IDC_RTT_ANGLE 1014
#define IDC_RTT_SPIN 1015
// The trimming dialog: its preview, the start and end labels, the corners'
// edits each with its spin at id + 1, and the x and y labels.
#define IDC_TRIM_VIEW 1000
#define IDC_TRIM_START_LABEL 100
#define IDC_TRIM_END_LABEL 101
#define IDC_TRIM_START_X 110
#define IDC_TRIM_START_Y 112
#define IDC_TRIM_END_X 120
#define IDC_TRIM_END_Y 122
#define IDC_TRIM_START_X_LABEL 130
#define IDC_TRIM_START_Y_LABEL 131
#define IDC_TRIM_END_X_LABEL 140
#define IDC_TRIM_END_Y_LABEL 141
// The gradation dialog: the seven shape buttons, the angle and its bar,
// shading or random dots.
#define IDC_TONE_SHAPE_FIRST 110
#define IDC_TONE_SHAPE_LAST 116
#define IDC_TONE_ANGLE 201
#define IDC_TONE_SHADING 210
#define IDC_TONE_RANDOM 211
#define IDC_TONE_ANGLE_BAR 212
// The camera-input dialog: the sources ("TWAIN" and the card drives), the
// chosen source's contents and the hidden source-choice button.
#define IDC_CAM_SOURCES 100
#define IDC_CAM_CONTENTS 101
#define IDC_CAM_CHOOSE 102
// The keystone dialog: the outer dialog, its panel, the corner editor box
// and the hidden list button.
#define IDD_TRP "wdv_trp"
#define IDD_TRP_PANEL "wdv_basetrp"
#define IDC_TRP_EDITOR 101
#define IDC_TRP_LIST 103
// The effect and camera-effect dialogs: outer dialogs, their shared panel
// (and a second panel template that nothing loads), the effect's combo box,
// the region's preview control, the five level buttons and the preview
// switch; the combo texts are the strings from IDS_EFFECT_FIRST (effects)
// and IDS_CAMERA_FIRST (camera effects) on.
#define IDD_EFFECT "wdv_efct"
#define IDD_CAMERA "wdv_camera"
#define IDD_EFFECT_PANEL "wdv_efbase"
#define IDD_CAMERA_PANEL "wdv_camerabase"
#define IDC_EFFECT_COMBO 100
#define IDC_EFFECT_REGION 1001
#define IDC_EFFECT_LEVEL 1400  // 1400..1404
#define IDC_EFFECT_SWITCH 1500
#define IDS_EFFECT_PREVIEW 1015  // "プレビュー"
#define IDS_CAMERA_FIRST 27500
#define IDS_EFFECT_FIRST 27600
