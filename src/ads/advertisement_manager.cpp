#include "ads/advertisement_manager.h"

#include "ads/interstitial_ad_holder.h"
#include "platform/host/host_settings.h"

namespace bs {

BS_REGISTER_COMPONENT(AdvertisementManager)

namespace {
HostSdk* Host(const char* operation) {
    HostSdk* host = HostSdk::instance();
    if (!host) Log::Warning(std::string("AdvertisementManager.") + operation + ": this run has no host SDK");
    return host;
}
}  // namespace

void AdvertisementManager::Describe(TypeBuilder<AdvertisementManager>& t) {
    t.Shown("clickID", &AdvertisementManager::clickID)
        .Method("ShowGridGame", &AdvertisementManager::ShowGridGame)
        .Method("Init", &AdvertisementManager::Init)
        .Method("ConfirmedNavigateToScene", &AdvertisementManager::ConfirmedNavigateToScene)
        .Method("GetClickID", &AdvertisementManager::GetClickID);
}

AdvertisementManager& AdvertisementManager::FindOrCreate() {
    if (AdvertisementManager* published = instance()) return *published;
    if (auto* found = GameObject::FindObjectOfType<AdvertisementManager>()) return *found;
    GameObject& object = GameObject::Create("AdvertisementManager");
    return object.AddComponent<AdvertisementManager>();  // published as it is added
}

void AdvertisementManager::Awake() {
    if (instance() != this) return;  // a duplicate, from a scene loaded again: its object goes
    Log::Info("AdvertisementManager created");
    GameObject* root = &gameObject();
    while (root->parent()) root = root->parent();
    DontDestroyOnLoad(*root);
}

void AdvertisementManager::Start() {
    if (instance() != this) return;
    if (HostSdk* host = Host("Start")) {
        host->InitSDK([](int code, const Json& environment) {
            Log::Info("Init callback ... Code = " + std::to_string(code) + ", Env = " + ToCompactText(environment));
            if (code == 0) Log::Info("host SDK initialised");
            else Log::Error("host SDK initialisation failed, code " + std::to_string(code));
        });
    }
    ShowGridGame();
    Init();
}

void AdvertisementManager::ShowGridGame() {
    HostSdk* host = Host("ShowGridGame");
    if (!host) return;
    mGridGamePanelManager = host->GetGamePanelManager();
    if (!mGridGamePanelManager) return;
    Json query = Json::object();
    query[HostSettings::Current().appId] = "";
    Json position = Json::object();
    position["top"] = 150;
    position["left"] = 30;
    mGridGamePanel = mGridGamePanelManager->CreateGamePanel(GamePanelCount::one, query, GamePanelSize::large, position);
    if (mGridGamePanel) mGridGamePanel->Show();
}

void AdvertisementManager::HideGridGame() {
    if (mGridGamePanel) mGridGamePanel->Hide();
}

void AdvertisementManager::Init() {
    Log::Info("初始化事件上传active");
    clickID = "";
    GetClickID();
    ApiSend("active", clickID);
}

void AdvertisementManager::GetClickID() {
    HostSdk* host = Host("GetClickID");
    if (!host) return;
    LaunchOptions options = host->GetLaunchOptionsSync();
    if (!options.query) {
        // Read again at every reward: once is enough to know the launch carried none.
        if (!saidNoQuery_) Log::Warning("launchOpt.Query is  null!!!!");
        saidNoQuery_ = true;
        return;
    }
    for (const auto& [key, value] : *options.query) {
        if (value) {
            Log::Info("launchOpt.Query's Key：" + key + "   Value:" + *value);
            if (key == "clickid") clickID = *value;
        } else {
            Log::Info(key + "<-参数-> null ");
        }
    }
}

std::string AdvertisementManager::ConversionBody(const std::string& eventname, const std::string& id) {
    Json body = Json::object();
    body["event_type"] = eventname;
    body["context"] = Json::object();
    body["context"]["ad"] = Json::object();
    body["context"]["ad"]["callback"] = id;
    // Bytes that are not UTF-8 become U+FFFD: the text stays valid JSON whatever the id holds.
    return ToCompactText(body);
}

void AdvertisementManager::ReportRewardWatched() {
    clickID = "";
    GetClickID();
    ApiSend("game_addiction", clickID);
    ApiSend("lt_roi", clickID);
}

void AdvertisementManager::ApiSend(const std::string& eventname, const std::string& id) {
    Log::Info("clickId " + id);
    HttpRequestOptions options;
    options.header["content-type"] = "application/json";
    options.method = "POST";
    std::string text = ConversionBody(eventname, id);
    Log::Info("<-data1-> " + text);
    options.data = std::move(text);
    HostSdk* host = Host("ApiSend");
    if (!host) return;
    if (!conversionUrlRead_) {
        conversionUrl_ = HostSettings::Current().ConversionEndpoint();
        conversionUrlRead_ = true;
        if (conversionUrl_.empty())
            Log::Info("conversion reports are off: no conversion host is set (--conversion-url sends them)");
    }
    // Nowhere to send them: the build that ships none is not a failure worth a line per report.
    if (conversionUrl_.empty()) return;
    host->Request(
        conversionUrl_, std::move(options),
        [](const HttpResponse& r) {
            Log::Info("conversion report answered: status " + std::to_string(r.statusCode) + ", " + Log::Excerpt(r.data));
        },
        [](const HttpResponse& r) {
            Log::Warning("conversion report failed: status " + std::to_string(r.statusCode) + ", " + Log::Excerpt(r.errMsg));
        });
}

void AdvertisementManager::ShowVideoAd(const std::string& adId, VideoCloseCallback closeCallBack,
                                       AdErrorCallback errorCallBack) {
    HostSdk* host = Host("ShowVideoAd");
    if (!host) return;
    RewardedVideoAdParams params;
    params.adUnitId = adId;
    params.closeCallback = std::move(closeCallBack);
    params.errorCallback = std::move(errorCallBack);
    params.multiton = false;
    params.multitonRewardMessages = {};
    params.multitonRewardTimes = 0;
    params.progressTip = false;
    std::shared_ptr<RewardedVideoAd> videoAd = host->CreateRewardedVideoAd(std::move(params));
    if (!videoAd) {
        Log::Error("广告对象 videoAd 创建失败，无法加载和显示。");
        return;
    }
    videoAd->Load();
    videoAd->Show();
}

void AdvertisementManager::Forget(const InterstitialAdHolder* holder) {
    std::erase_if(interstitials_, [holder](const std::shared_ptr<InterstitialAdHolder>& h) { return h.get() == holder; });
}

void AdvertisementManager::ShowInterstitialAd(const std::string& adId, std::function<void()> closeCallBack,
                                              AdErrorCallback errorCallBack) {
    HostSdk* host = Host("ShowInterstitialAd");
    if (!host) return;
    auto holder = std::make_shared<InterstitialAdHolder>();
    holder->closeCallBack = std::move(closeCallBack);
    holder->errorCallBack = std::move(errorCallBack);
    holder->m_InterAdIns = host->CreateInterstitialAd(InterstitialAdParams{adId});
    if (!holder->m_InterAdIns) {
        Log::Error("广告对象 m_InterAdIns 创建失败，广告位 ID: " + adId);
        return;
    }
    // The manager keeps the holder until its ad closes or fails; the handlers only look at it,
    // so the ad and its handlers never keep each other alive.
    interstitials_.push_back(holder);
    std::weak_ptr<InterstitialAdHolder> weak = holder;
    holder->m_InterAdIns->Load();
    holder->m_InterAdIns->OnLoad([weak] {
        Log::Info("插屏广告加载完成");
        auto h = weak.lock();
        if (h && h->m_InterAdIns && h->m_InterAdIns->IsLoaded()) {
            Log::Info("插屏广告显示成功");
            h->m_InterAdIns->Show();
        }
    });
    holder->m_InterAdIns->OnClose([weak] {
        Log::Info("插屏广告关闭");
        auto h = weak.lock();
        if (!h) return;
        if (h->closeCallBack) h->closeCallBack();
        if (AdvertisementManager* manager = instance()) manager->Forget(h.get());
    });
    holder->m_InterAdIns->OnError([weak](int code, const std::string& message) {
        Log::Error("插屏广告加载失败，错误码：" + std::to_string(code) + ", 消息：" + message);
        auto h = weak.lock();
        if (!h) return;
        if (h->errorCallBack) h->errorCallBack(code, message);
        if (AdvertisementManager* manager = instance()) manager->Forget(h.get());
    });
}

void AdvertisementManager::ConfirmedNavigateToScene() {
    Log::Info("AdvertisementManager.ConfirmedNavigateToScene: opening the host's sidebar");
    HostSdk* host = Host("ConfirmedNavigateToScene");
    if (!host) return;
    Json data = Json::object();
    data["scene"] = "sidebar";
    host->NavigateToScene(
        data, [] { Log::Info("navigate to scene success"); }, [] { Log::Info("navigate to scene complete"); },
        [](int code, const std::string& message) {
            Log::Info("navigate to scene error, errCode:" + std::to_string(code) + ", errMsg:" + message);
        });
}

}  // namespace bs
